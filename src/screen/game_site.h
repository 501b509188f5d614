#pragma once
// The game site that hosts Runeblitz. The window finder looks for its domain
// in browser titles, and the menus build the room pages' addresses from it.

#include <string_view>

namespace quillrush {

inline constexpr std::string_view kGameSiteDomain = "lumogames.example";

}  // namespace quillrush
