#pragma once
// The Runeblitz room pages of the game site, by the menu command that opens them.

#include <QUrl>

#include <array>
#include <optional>

namespace quillrush {

struct RoomPage {
    int command;      // the "&Room" menu command
    const char* tab;  // the page's "tab" query value
};

// In menu order: "&Topics", "teens", "20s", "30s", "40s", "50+" (whose tab
// has no plus sign: a '+' in a query reads as a space).
inline constexpr std::array<RoomPage, 6> kRoomPages = {{
    {32773, "topics"}, {32788, "teens"}, {32787, "20s"}, {32784, "30s"}, {32785, "40s"}, {32786, "50"},
}};

// https://<game site>/games/runeblitz?tab=<tab>
QUrl RoomPageUrl(const char* tab);

// The page of a "&Room" command; nothing for any other id.
std::optional<QUrl> RoomPageForCommand(int command);

}  // namespace quillrush
