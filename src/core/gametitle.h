#pragma once
#include <string_view>

namespace vostrel {

// The game's title, on its information boxes and as the about box's caption
// before it is loaded.
inline constexpr std::string_view kGameTitle = "Slot_Vostrel";

}  // namespace vostrel
