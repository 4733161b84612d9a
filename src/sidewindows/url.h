#pragma once
// Opening a web address with the desktop's own handler.
#include <string>

namespace vostrel {
class LinkOpener;
class MessageBox;
}  // namespace vostrel

namespace vostrel::url {

// Hands `link` to the desktop with a busy pointer showing meanwhile. When it
// cannot be handed over the player is told, with the error code the opener
// recorded. The pointer is the default one again afterwards, in every case.
void ExecuteLink(std::string link, LinkOpener& opener, MessageBox& messages);

}  // namespace vostrel::url
