#include "platform/desktopwindow.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <vector>

#if defined(VOSTREL_WITH_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace vostrel {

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
// The X connection, nullptr on any other platform.
xcb_connection_t* x11() {
    // Offscreen Qt may answer for X11 too, without a connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
}

// The property `name` of the X window `id` as 32-bit values of `type`;
// empty when it is not there.
std::vector<uint32_t> cardinals(xcb_connection_t* c, xcb_window_t id, const char* name, xcb_atom_t type,
                                uint32_t most) {
    const xcb_atom_t a = atom(c, name);
    if (a == XCB_ATOM_NONE) return {};
    const auto cookie = xcb_get_property(c, 0, id, a, type, 0, most);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::vector<uint32_t> values;
    if (reply && reply->type == type && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// The frame as the window manager tells it in _NET_FRAME_EXTENTS: nothing
// to say without X or when the window manager tells no frames, empty
// margins while it has not told this window's yet.
std::optional<QMargins> toldFrame(const QWidget* window) {
    xcb_connection_t* c = window ? x11() : nullptr;
    if (!c) return std::nullopt;
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    const std::vector<uint32_t> supported =
        cardinals(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, "_NET_SUPPORTED", XCB_ATOM_ATOM, 4096);
    if (extents == XCB_ATOM_NONE || std::find(supported.begin(), supported.end(), extents) == supported.end())
        return std::nullopt;
    const std::vector<uint32_t> lrtb =
        cardinals(c, static_cast<xcb_window_t>(window->winId()), "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 4);
    if (lrtb.size() != 4) return QMargins();
    return QMargins(int(lrtb[0]), int(lrtb[2]), int(lrtb[1]), int(lrtb[3]));
}

// Adds states to an unmapped window's _NET_WM_STATE; Qt merges its own into
// what it finds there when it maps the window.
void addUnmappedStates(QWidget* window, std::initializer_list<const char*> names) {
    xcb_connection_t* c = window ? x11() : nullptr;
    if (!c) return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t netWmState = atom(c, "_NET_WM_STATE");
    std::vector<xcb_atom_t> states;
    for (const char* name : names)
        if (const xcb_atom_t a = atom(c, name); a != XCB_ATOM_NONE) states.push_back(a);
    if (netWmState == XCB_ATOM_NONE || states.empty()) return;
    xcb_change_property(c, XCB_PROP_MODE_APPEND, id, netWmState, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(c);
}
}  // namespace

void keepTitleEmpty(QWidget* window) {
    xcb_connection_t* c = window ? x11() : nullptr;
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
namespace {
std::optional<QMargins> toldFrame(const QWidget*) { return std::nullopt; }
void addUnmappedStates(QWidget*, std::initializer_list<const char*>) {}
}  // namespace
void keepTitleEmpty(QWidget*) {}
#endif

QMargins frameMargins(const QWidget* window) {
    // Qt measures the frame from the window tree, which is right only once
    // the window manager has finished building the frame: just after it
    // takes a window in, the measure can come out as 0,0,2,21 or even
    // -611,-412 and a window placed by it lands far off. The window
    // manager's own word is taken where it gives one.
    if (const std::optional<QMargins> told = toldFrame(window)) return *told;
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    const bool measured = frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
    return measured ? frame : QMargins();
}

void standAbove(QWidget* window, QWidget* owner) {
    if (!window || !owner) return;
    window->winId();  // the native windows the window manager is told about
    owner->winId();
    if (QWindow* handle = window->windowHandle()) handle->setTransientParent(owner->windowHandle());
}

void keepOutOfTaskbar(QWidget* window) {
    addUnmappedStates(window, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
}

namespace {
// `over` stands above `under` and keeps its input from it.
bool blocks(const QWidget* over, const QWidget* under) {
    if (over == under || !over->isVisible()) return false;
    const QWindow* handle = over->windowHandle();
    if (!handle || !under->windowHandle() || handle->transientParent() != under->windowHandle()) return false;
    return !under->isEnabled() || over->isModal();
}

QWidget* widgetOf(const QWindow* window) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window) return w;
    return nullptr;
}

// Later, once the event that activated `window` has run its course: the
// windows may have changed meanwhile (a side window closing hands the
// activation back to the table it enabled), so the blocker is sought then.
void handOnLater(QWindow* window) {
    QMetaObject::invokeMethod(
        qApp,
        [activated = QPointer<QWindow>(window)] {
            QWidget* w = activated ? widgetOf(activated) : nullptr;
            QWidget* top = topBlocker(w);
            if (!top || top == w) return;
            if (top->isMinimized()) top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
            top->raise();
            top->activateWindow();
        },
        Qt::QueuedConnection);
}
}  // namespace

QWidget* topBlocker(QWidget* window) {
    if (!window) return nullptr;
    QWidget* top = window->window();
    if (QWidget* modal = QApplication::activeModalWidget()) top = modal;
    // Transient windows make no loops; the count only bounds a broken chain.
    for (auto hops = QApplication::topLevelWidgets().size(); hops > 0; --hops) {
        QWidget* next = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (blocks(w, top) && (!next || w->isModal())) next = w;  // a modal one blocks the rest too
        if (!next) break;
        top = next;
    }
    return top;
}

#if defined(VOSTREL_WITH_XCB) && QT_CONFIG(xcb)
namespace {
// Qt hands the focus of a window that a modal box blocks straight on to the
// box, before any event of ours sees it, and that hand-over is lost while the
// box is minimised: it would wait unseen behind a window that takes no input.
// The X focus event itself still passes here first.
class ModalFocusWatch final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_FOCUS_IN || !QApplication::activeModalWidget()) return false;
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        if (focus->detail == XCB_NOTIFY_DETAIL_POINTER) return false;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->handle() && w->winId() == focus->event) handOnLater(w);
        return false;  // Qt goes on with it as ever
    }
};

void watchModalFocus() {
    static ModalFocusWatch watch;
    if (x11()) qApp->installNativeEventFilter(&watch);
}
}  // namespace
#else
namespace {
void watchModalFocus() {}
}  // namespace
#endif

void handActivationToBlockers() {
    static bool installed = false;
    if (installed || !qApp) return;
    installed = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* w) {
        if (w) handOnLater(w);
    });
    watchModalFocus();
}

}  // namespace vostrel
