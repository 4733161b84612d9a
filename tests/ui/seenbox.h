#pragma once
// A real message box as the window manager is told of it: seen while it is up,
// then answered with OK.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWindow>

namespace vostrel::test {

struct SeenBox {
    bool seen = false;
    QPointer<QWindow> transientParent;  // what it stands above, nullptr when it stands alone
    QRect frame;                        // its place on the screen
};

// Call before the box is asked for: the box's own event loop runs the look.
inline void answerNextBox(SeenBox& box) {
    QTimer::singleShot(0, [&box] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        box.seen = true;
        box.transientParent = dialog->windowHandle()->transientParent();
        box.frame = dialog->frameGeometry();
        dialog->accept();
    });
}

}  // namespace vostrel::test
