#pragma once

namespace vostrel {

// True when a window system looks reachable: a platform chosen by the user, a
// Wayland socket, or an X display that accepts a connection. Qt itself would
// abort without one.
bool desktopSessionAvailable();

}  // namespace vostrel
