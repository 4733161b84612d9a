#pragma once
#include <functional>

#include "core/services.h"

namespace vostrel {

// Ends the process at once: no handler, timer or destructor runs afterwards.
class ImmediateProgramEnd final : public ProgramEnd {
public:
    [[noreturn]] void endNow() override;
};

// Runs `lastWords` when something else ends the process through exit() while
// this object lives: Qt's X11 plugin does so when the connection to the
// display breaks, as at a logout. The game's own end (_exit) never comes here.
class AtProcessExit {
public:
    explicit AtProcessExit(std::function<void()> lastWords);
    ~AtProcessExit();
    AtProcessExit(const AtProcessExit&) = delete;
    AtProcessExit& operator=(const AtProcessExit&) = delete;

private:
    std::function<void()> lastWords_;
};

}  // namespace vostrel
