#pragma once

namespace vostrel {

// True when a window system looks reachable: a platform chosen by the user, a
// Wayland socket, or an X display that accepts a connection. Qt itself would
// abort without one.
bool desktopSessionAvailable();

// The one line on stderr that says the game found no desktop to show on.
void sayNoDesktop(const char* program);

// What desktopSessionAvailable() cannot judge (a remote display that does not
// answer, a connection the X server refuses) Qt finds out while it opens the
// display, and it ends with abort() then. While a DisplayOpening lives, Qt's
// messages are held back; a fatal one is replaced by the same one line and
// exit status 1, and the rest are passed on when it ends.
class DisplayOpening {
public:
    explicit DisplayOpening(const char* program);
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;
};

}  // namespace vostrel
