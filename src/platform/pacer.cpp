#include "platform/pacer.h"

#include <QCoreApplication>
#include <QThread>

namespace vostrel {

void EventLoopPacer::yield() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void EventLoopPacer::pause(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

}  // namespace vostrel
