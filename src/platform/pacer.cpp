#include "platform/pacer.h"

#include <QCoreApplication>
#include <thread>

namespace vostrel {

namespace {

constexpr std::chrono::microseconds kFrame(Pacer::kFrameMicros);

class DesktopHost final : public EventLoopPacer::Host {
public:
    EventLoopPacer::Clock::time_point now() override { return EventLoopPacer::Clock::now(); }
    void sleepUntil(EventLoopPacer::Clock::time_point when) override { std::this_thread::sleep_until(when); }
    void runEvents() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
};

DesktopHost desktopHost;  // holds nothing: one serves every pacer

}  // namespace

EventLoopPacer::EventLoopPacer() : EventLoopPacer(desktopHost) {}

EventLoopPacer::EventLoopPacer(Host& host) : host_(host) {}

// What is asked now is counted on from what was asked before, so that a frame
// that came late (a slow paint, an overshot sleep) is made up by the steps
// after it, unless the time since then was not the play's: the caller stayed
// away longer than a frame without a paint to do (the game sat in the event
// loop between two clicks, or between two plays), or the pacer is further
// behind than it makes up. Then the cadence starts afresh from `now`.
void EventLoopPacer::resume(Clock::time_point now) {
    const Clock::duration away = now - back_;
    if (away > (painting_ ? Clock::duration(kMostMadeUp) : Clock::duration(kFrame)) || now - due_ > kMostMadeUp)
        due_ = lastFrame_ = now;
    painting_ = false;
}

// A frame: what was asked before it has had its time, then the event loop
// shows it (and takes the clicks).
void EventLoopPacer::wake(Clock::time_point now) {
    if (due_ > now) host_.sleepUntil(due_);
    host_.runEvents();
    lastFrame_ = due_;
}

// A yield asks for no time, and comes between falls: what a fall that comes
// after it asks is counted from the end of its events when the pacer is
// behind then, so that a fall never rushes to make up for what went before
// it: the click that starts a play showing its first changes, or a previous
// fall's last paint. What is owed (steps not yet slept) is slept first.
void EventLoopPacer::yield() {
    const Clock::time_point now = host_.now();
    resume(now);
    wake(now);
    back();
    if (due_ < back_) due_ = lastFrame_ = back_;
}

void EventLoopPacer::pause(int ms) {
    const Clock::time_point now = host_.now();
    resume(now);
    if (ms > 0) due_ += std::chrono::milliseconds(ms);
    if (due_ > now) host_.sleepUntil(due_);
    back();
}

// The ball has moved to its place for this step: a frame shows it there, then
// the step has its time (slept at the next frame).
void EventLoopPacer::step(int microseconds, Frame frame) {
    const Clock::time_point now = host_.now();
    resume(now);
    if (frame == Frame::Now || due_ - lastFrame_ >= kFrame) wake(now);
    due_ += std::chrono::microseconds(microseconds);
    back();
}

// The step has its time, then the caller moves the ball and, when told so,
// paints it. The first and last steps of a fall are always painted, and
// otherwise one a frame. But a paint costs the caller real time that no step
// asked for, and where paints are slow (a busy X server) a fall painted every
// frame would come down late: a paint that falls due while the fall is a
// frame or more behind is skipped, and the steps after it, which take no
// sleep, catch up until it is less than a frame behind, when the next is
// painted. So the ball is still shown on its way, and the fall ends at most
// about a frame and two paints after the time it asked.
bool EventLoopPacer::hold(int microseconds, Frame frame) {
    const Clock::time_point now = host_.now();
    resume(now);
    due_ += std::chrono::microseconds(microseconds);
    const bool paint = frame == Frame::Now || (due_ - lastFrame_ >= kFrame && now - due_ < kFrame);
    if (paint) {
        if (due_ > now) host_.sleepUntil(due_);
        lastFrame_ = due_;
        painting_ = true;
    }
    back();
    return paint;
}

}  // namespace vostrel
