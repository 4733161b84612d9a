#pragma once
#include "platform/services.h"

namespace vostrel {

class EventLoopPacer final : public Pacer {
public:
    void yield() override;
    void pause(int ms) override;
};

}  // namespace vostrel
