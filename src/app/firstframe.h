#pragma once
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace vostrel {

// Runs `then` once, right after `widget` has been painted for the first time.
inline void afterFirstFrame(QWidget* widget, std::function<void()> then) {
    struct Watch : QObject {
        std::function<void()> then;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && then) {
                QTimer::singleShot(0, std::exchange(then, nullptr));
                deleteLater();
            }
            return QObject::eventFilter(o, e);
        }
    };
    auto* watch = new Watch;
    watch->setParent(widget);
    watch->then = std::move(then);
    widget->installEventFilter(watch);
}

}  // namespace vostrel
