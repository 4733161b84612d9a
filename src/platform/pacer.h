#pragma once
#include <chrono>

#include "platform/services.h"

namespace vostrel {

// Steps keep their cadence by time; the event loop runs at every plain yield
// and, during a fall, about once a frame and at the steps that ask for it.
class EventLoopPacer final : public Pacer {
public:
    using Clock = std::chrono::steady_clock;
    // When the step after one that was due at `due` is due, asked at `now`.
    // A step that came a little late (the sleep overshot, a frame was
    // painted) is made up by the ones after it, so the cadence holds on
    // average; after a stall longer than a frame (a pause, a dialog) the
    // cadence starts afresh instead of rushing the ball to catch up.
    static Clock::time_point nextStepDue(Clock::time_point due, Clock::time_point now,
                                         std::chrono::microseconds step);

    void yield() override;
    void pause(int ms) override;
    void step(int microseconds, Frame frame) override;
    bool hold(int microseconds, Frame frame) override;

private:
    void waitStep(int microseconds);
    bool frameDue() const;
    Clock::time_point lastFrame_{};  // the event loop's or a held step's paint
    Clock::time_point stepDue_{};
};

}  // namespace vostrel
