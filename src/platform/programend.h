#pragma once
#include "platform/services.h"

namespace vostrel {

// Ends the process at once: no handler, timer or destructor runs afterwards.
class ImmediateProgramEnd final : public ProgramEnd {
public:
    [[noreturn]] void endNow() override;
};

}  // namespace vostrel
