#include "sidewindows/url.h"

#include <QCursor>
#include <QGuiApplication>

#include "core/services.h"

namespace vostrel::url {

namespace {

// The busy pointer for the time the desktop takes over the link; it is put back
// once, whichever way the request ends.
class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { release(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    void release() {
        if (!held_) return;
        held_ = false;
        QGuiApplication::restoreOverrideCursor();
    }

private:
    bool held_ = true;
};

}  // namespace

void ExecuteLink(std::string link, LinkOpener& opener, MessageBox& messages) {
    BusyPointer busy;
    const LinkResult r = opener.open(link);
    // Our opener reports every failure as 0, so 0 is the one result to tell.
    if (r.result == 0) {
        busy.release();  // the player gets the normal pointer back to read the message
        messages.show("error Opening Link to " + link + "\r\n\r\n" + std::to_string(r.errorCode),
                      MessageIcon::None, "ExecuteLink");
    }
}

}  // namespace vostrel::url
