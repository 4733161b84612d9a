/*
 * Lets the game open links with the desktop's own handler.
 */
#pragma once
#include "core/services.h"

namespace vostrel {

class DesktopLinkOpener final : public LinkOpener {
public:
    LinkResult open(std::string_view link) override;
};

}  // namespace vostrel
