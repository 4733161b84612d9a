#include "platform/desktopwindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>

#if defined(VOSTREL_WITH_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace vostrel {

QMargins frameMargins(const QWidget* window) {
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    return handle ? handle->frameMargins() : QMargins();
}

void whenFramed(QWidget* window, std::function<void(const QMargins&)> place) {
    // Qt raises no event when the frame's extents arrive; they come within a
    // few milliseconds of the window being mapped, so ask until they are there.
    constexpr int kIntervalMs = 10;
    constexpr int kGiveUpAfterMs = 5000;  // no window manager: no frame, ever
    auto* poll = new QTimer(window);
    poll->setInterval(kIntervalMs);
    QObject::connect(poll, &QTimer::timeout, window, [window, poll, asked = 0, place = std::move(place)]() mutable {
        const QMargins frame = window->isVisible() ? frameMargins(window) : QMargins();
        if (!frame.isNull()) place(frame);
        if (!frame.isNull() || ++asked * kIntervalMs >= kGiveUpAfterMs) poll->deleteLater();
    });
    poll->start();
}

void moveFrameTo(QWidget* window, const QPoint& topLeft, const QMargins& frame) {
    // The client area's place, which Qt takes as it is whatever it knows of the frame.
    window->setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), window->size()));
}

#if defined(VOSTREL_WITH_XCB) && QT_CONFIG(xcb)
namespace {
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
}
}  // namespace

void keepTitleEmpty(QWidget* window) {
    // Offscreen Qt may answer for X11 too, without a connection.
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    // Making the native window has Qt write its title now, and never again
    // while the title stays as it is; the empty one goes over it.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    if (netWmName == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, netWmName, utf8, 8, 0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c);
}
#else
void keepTitleEmpty(QWidget*) {}
#endif

}  // namespace vostrel
