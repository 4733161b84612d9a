#pragma once
// Top-level windows on a desktop with a window manager: the frame it draws
// around them, and their titles.
#include <QMargins>
#include <QPoint>
#include <functional>

class QWidget;

namespace vostrel {

// The frame's left, top, right and bottom widths as far as they are known:
// none before the window manager has framed the window, and none at all
// without a window manager (or offscreen).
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

}  // namespace vostrel
