#pragma once
#include <chrono>

#include "platform/services.h"

namespace vostrel {

// Steps keep their cadence by time; the event loop runs at every plain yield
// and, during a fall, about once a display frame.
class EventLoopPacer final : public Pacer {
public:
    void yield() override;
    void pause(int ms) override;
    void step(int microseconds) override;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastEvents_{};
    Clock::time_point stepDue_{};
};

}  // namespace vostrel
