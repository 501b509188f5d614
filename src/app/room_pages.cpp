#include "app/room_pages.h"

#include "screen/game_site.h"

namespace quillrush {

QUrl RoomPageUrl(const char* tab) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    // The same domain the window finder looks for in browser titles.
    url.setHost(QString::fromLatin1(kGameSiteDomain.data(), static_cast<qsizetype>(kGameSiteDomain.size())));
    url.setPath(QStringLiteral("/games/runeblitz"));
    url.setQuery(QStringLiteral("tab=") + QString::fromLatin1(tab));
    return url;
}

std::optional<QUrl> RoomPageForCommand(int command) {
    for (const RoomPage& page : kRoomPages)
        if (page.command == command) return RoomPageUrl(page.tab);
    return std::nullopt;
}

}  // namespace quillrush
