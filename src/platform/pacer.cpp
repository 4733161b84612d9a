#include "platform/pacer.h"

#include <QCoreApplication>
#include <QThread>
#include <thread>

namespace vostrel {

namespace {
constexpr auto kFrame = std::chrono::milliseconds(8);
}

void EventLoopPacer::yield() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    lastEvents_ = Clock::now();
}

void EventLoopPacer::pause(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void EventLoopPacer::step(int microseconds) {
    const auto now = Clock::now();
    if (now - lastEvents_ >= kFrame) yield();
    // The next step is due one step after this one; a late step does not make
    // the ones after it hurry.
    stepDue_ = std::max(stepDue_, now) + std::chrono::microseconds(microseconds);
    std::this_thread::sleep_until(stepDue_);
}

}  // namespace vostrel
