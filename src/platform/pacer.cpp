#include "platform/pacer.h"

#include <QCoreApplication>
#include <QThread>
#include <thread>

namespace vostrel {

void EventLoopPacer::yield() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    lastFrame_ = Clock::now();
}

bool EventLoopPacer::frameDue() const {
    return Clock::now() - lastFrame_ >= std::chrono::microseconds(kFrameMicros);
}

void EventLoopPacer::pause(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void EventLoopPacer::step(int microseconds, Frame frame) {
    if (frame == Frame::Now || frameDue()) yield();
    waitStep(microseconds);
}

bool EventLoopPacer::hold(int microseconds, Frame frame) {
    waitStep(microseconds);
    if (frame != Frame::Now && !frameDue()) return false;
    lastFrame_ = Clock::now();  // the caller paints now
    return true;
}

EventLoopPacer::Clock::time_point EventLoopPacer::nextStepDue(Clock::time_point due, Clock::time_point now,
                                                             std::chrono::microseconds step) {
    if (now - due > std::chrono::microseconds(kFrameMicros)) due = now;
    return due + step;
}

void EventLoopPacer::waitStep(int microseconds) {
    stepDue_ = nextStepDue(stepDue_, Clock::now(), std::chrono::microseconds(microseconds));
    std::this_thread::sleep_until(stepDue_);
}

}  // namespace vostrel
