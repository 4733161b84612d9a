#pragma once
// Top-level windows on a desktop with a window manager: the frame it draws
// around them, and their titles.
#include <QMargins>
#include <QPoint>
#include <functional>

class QWidget;

namespace vostrel {

// The frame's left, top, right and bottom widths as far as they are known:
// none before the window manager has framed the window (or while the frame is
// still being built), and none at all without a window manager (or offscreen).
QMargins frameMargins(const QWidget* window);

// Runs `place` once the window manager has framed the shown `window`. Qt
// places a window by its client area until its frame is known, and a window
// manager frames a window only after it is shown, so whatever is placed by
// its outer frame is placed again then. Without a window manager no frame
// comes and `place` never runs: the placement made before showing stands.
void whenFramed(QWidget* window, std::function<void(const QMargins& frame)> place);

// Puts the window's outer frame, of the margins given, with its top-left
// corner at `topLeft` on the screen; its size stays.
void moveFrameTo(QWidget* window, const QPoint& topLeft, const QMargins& frame);

// An empty title stays empty in the title bar. Qt's X11 plugin shows the
// application's name instead of an empty title; this writes the empty title
// into the window's properties itself (when built with libxcb).
void keepTitleEmpty(QWidget* window);

// Makes the top-level `window` transient for `owner`, before it is first
// shown: every window manager then keeps it above its owner, and minimises
// the two together, so a window that disables its owner can never be left
// behind it. A window without a parent widget is otherwise transient for Qt's
// hidden group leader, which keeps it above nothing the player sees.
void standAbove(QWidget* window, QWidget* owner);

// The window that takes the player's input in place of `window`: from it, the
// visible windows that stand above the current one and block it (the current
// one is disabled, or they are modal) are followed to the top; an open
// application-modal box blocks every other window. `window` itself when
// nothing blocks it.
QWidget* topBlocker(QWidget* window);

// From now on a window of this application that is activated while another
// blocks it (a click on it, Alt+Tab, the taskbar) hands the activation on to
// its top blocker: raised, given the keyboard, and un-minimised if need be, as
// desktops do for a modal dialog. Once per application; later calls do nothing.
void handActivationToBlockers();

// Keeps the top-level `window` out of the taskbar (and the pager), before it
// is first shown. Many X11 desktops leave such a window out of Alt+Tab too, so
// only a window that a menu can always bring back should ask for it.
void keepOutOfTaskbar(QWidget* window);

}  // namespace vostrel
