#include "app/display.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vostrel {

namespace {
const char* env(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

bool socketAccepts(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

bool x11Reachable(const std::string& display) {
    // ":0", ":0.0" or "unix:0" are local sockets; a host name means a remote
    // display, which only a connection attempt by Qt can judge.
    std::string rest = display;
    if (rest.rfind("unix:", 0) == 0) rest = rest.substr(4);
    if (rest.empty() || rest[0] != ':') return true;
    const std::string number = rest.substr(1, rest.find('.') == std::string::npos ? std::string::npos
                                                                                   : rest.find('.') - 1);
    return socketAccepts("/tmp/.X11-unix/X" + number);
}
}  // namespace

bool desktopSessionAvailable() {
    if (env("QT_QPA_PLATFORM")) return true;
    if (const char* wayland = env("WAYLAND_DISPLAY")) {
        if (wayland[0] == '/') return socketAccepts(wayland);
        if (const char* runtime = env("XDG_RUNTIME_DIR"))
            if (socketAccepts(std::string(runtime) + "/" + wayland)) return true;
    }
    if (const char* display = env("DISPLAY")) return x11Reachable(display);
    return false;
}

}  // namespace vostrel
