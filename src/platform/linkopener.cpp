/*
 * Hands a link to the desktop's handler and reports whether it opened.
 */
#include "platform/linkopener.h"

#include <QDesktopServices>
#include <QUrl>
#include <cerrno>

namespace vostrel {

LinkResult DesktopLinkOpener::open(std::string_view link) {
    const QUrl url(QString::fromUtf8(link.data(), qsizetype(link.size())), QUrl::StrictMode);
    // Cleared first, so a refusal that sets no error reports 0.
    errno = 0;
    if (url.isValid() && !url.isRelative() && QDesktopServices::openUrl(url)) return {1, 0};
    return {0, errno};
}

}  // namespace vostrel
