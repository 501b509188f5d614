#pragma once
// Fetching the ticker file: a fresh HTTPS download into a private temporary
// file, read back, deleted and parsed. Qt Network; runs on the ticker thread.

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "common/maker_site.h"
#include "ticker/ticker_feed.h"

namespace quillrush {

// Where the ticker file lives on the maker's web site.
inline std::string TickerUrl() { return "https://" + MakerWebHost() + "/tickertext/ticker.txt"; }

// A server that never answers must not keep the thread alive for long.
inline constexpr std::chrono::milliseconds kTickerDownloadTimeout{30000};
// A ticker file holds a few short records; anything much larger is not one,
// and is not allowed to fill the disk.
inline constexpr qint64 kTickerMaxBytes = 1 << 20;

struct TickerDownloadOptions {
    QUrl url;
    std::chrono::milliseconds timeout = kTickerDownloadTimeout;  // for the whole download, redirects included
    qint64 maxBytes = kTickerMaxBytes;
    // When set, the only certificate authorities trusted (tests bring their
    // own); otherwise the system's.
    std::optional<QList<QSslCertificate>> trustedAuthorities;
    QString tempDirectory;  // empty: the system's temporary directory
};

// Entries on success; otherwise no entries and one of the ticker_error texts.
struct TickerFetchResult {
    std::vector<TickerEntry> entries;
    std::string error;
};

// Reads and parses a downloaded ticker file: kOpen when it cannot be opened,
// kEmpty when it holds no complete record. Does not delete it.
TickerFetchResult ReadTickerEntries(const QString& path);

// Downloads, reads and parses the ticker file, leaving no file behind. It
// runs a local event loop on the calling thread, which must be a QThread
// other than the user-interface thread: QThread::quit() on that thread aborts
// the download (the result is then kDownload).
TickerFetchResult FetchTickerEntries(const TickerDownloadOptions& options);

}  // namespace quillrush
