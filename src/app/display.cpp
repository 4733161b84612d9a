/*
 * Decides before Qt starts whether a window system answers, from environment variables and a plain
 * Unix-socket connect, and shapes Qt's own messages while the display opens. The install in the
 * constructor puts the hold handler in front of whatever handler came before; until the destructor
 * puts that one back, messages are queued in arrival order. A fatal message never reaches the
 * queue: it ends the process on the spot. The destructor hands back each queued message with its
 * file, function and category.
 */
#include "app/display.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vostrel {

namespace {
// An empty variable counts as unset, so DISPLAY="" means no display.
const char* env(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

bool socketAccepts(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The address was zeroed and one byte is held back, so an over-long path is cut short yet
    // stays terminated.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    // A successful connect only shows that something listens; no protocol is spoken before the
    // close.
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

bool x11Reachable(const std::string& display) {
    // ":0", ":0.0" or "unix:0" are local sockets; a host name means a remote
    // display, which only a connection attempt by Qt can judge.
    std::string rest = display;
    // Keeps the colon: "unix:0" becomes ":0".
    if (rest.rfind("unix:", 0) == 0) rest = rest.substr(4);
    if (rest.empty() || rest[0] != ':') return true;
    // Display number before any screen suffix: ":1.0" has its dot at 2, giving length 1 and "1";
    // ":0" gives "0".
    const std::string number = rest.substr(1, rest.find('.') == std::string::npos ? std::string::npos
                                                                                   : rest.find('.') - 1);
    return socketAccepts("/tmp/.X11-unix/X" + number);
}
}  // namespace

void sayNoDesktop(const char* program) {
    std::fprintf(stderr,
                 "vostrel needs a desktop session: start it from a graphical desktop, "
                 "or on a machine without one as `xvfb-run -a %s`.\n",
                 program && *program ? program : "vostrel");
    std::fflush(stderr);
}

namespace {
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

std::mutex heldLock;
std::vector<HeldMessage> held;
QtMessageHandler passOnTo = nullptr;
const char* programName = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt could not open the display: say it our way, without the abort.
        sayNoDesktop(programName);
        // _exit skips the atexit handlers and Qt's abort, so the status is 1.
        _exit(1);
    }
    // The handler may be called from any thread that logs.
    std::lock_guard lock(heldLock);
    held.push_back({type, context.file, context.function, context.category, context.line, text});
}
}  // namespace

DisplayOpening::DisplayOpening(const char* program) {
    programName = program;
    passOnTo = qInstallMessageHandler(holdMessage);
}

DisplayOpening::~DisplayOpening() {
    qInstallMessageHandler(passOnTo);
    std::vector<HeldMessage> messages;
    {
        std::lock_guard lock(heldLock);
        // Swapped out under the lock and printed outside it, through the handler put back above.
        messages.swap(held);
    }
    for (const HeldMessage& m : messages) {
        // Null arrays go back as null pointers, not as empty strings.
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
}

bool desktopSessionAvailable() {
    if (env("QT_QPA_PLATFORM")) return true;
    if (const char* wayland = env("WAYLAND_DISPLAY")) {
        // An absolute name is the socket itself; otherwise it is looked for under XDG_RUNTIME_DIR,
        // and a miss falls through to DISPLAY.
        if (wayland[0] == '/') return socketAccepts(wayland);
        if (const char* runtime = env("XDG_RUNTIME_DIR"))
            if (socketAccepts(std::string(runtime) + "/" + wayland)) return true;
    }
    if (const char* display = env("DISPLAY")) return x11Reachable(display);
    return false;
}

}  // namespace vostrel
