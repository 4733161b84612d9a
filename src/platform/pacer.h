#pragma once
#include <chrono>

#include "core/services.h"

namespace vostrel {

// Keeps a running due time of everything asked (steps, held steps, pauses)
// and wakes once a frame, not once a step: the steps between two frames take
// no sleep of their own; at a frame it sleeps until the due time and then
// runs the event loop (or, for a held step, tells the caller to paint). Time
// lost to a slow paint is made up by the steps after it, up to a bound.
class EventLoopPacer final : public Pacer {
public:
    using Clock = std::chrono::steady_clock;
    // What the pacer needs of the desktop: the time, a sleep and one turn of
    // the event loop. The game's own is the steady clock and Qt; a test gives
    // a clock of its own, which moves when the pacer sleeps.
    class Host {
    public:
        virtual ~Host() = default;
        virtual Clock::time_point now() = 0;
        virtual void sleepUntil(Clock::time_point when) = 0;
        virtual void runEvents() = 0;
    };
    // Lost time up to this much is made up; a longer stall (a dialog, a play
    // inside a yield) starts the cadence afresh instead of rushing the ball.
    static constexpr std::chrono::milliseconds kMostMadeUp{250};

    EventLoopPacer();
    explicit EventLoopPacer(Host& host);

    void yield() override;
    void pause(int ms) override;
    void step(int microseconds, Frame frame) override;
    bool hold(int microseconds, Frame frame) override;

private:
    void resume(Clock::time_point now);
    void wake(Clock::time_point now);
    void back() { back_ = host_.now(); }

    Host& host_;
    Clock::time_point due_{};        // when everything asked so far has had its time
    Clock::time_point lastFrame_{};  // the due time of the last frame: events run or a paint asked
    Clock::time_point back_{};       // when the caller last had control back
    bool painting_ = false;          // the caller paints before it comes back
};

}  // namespace vostrel
