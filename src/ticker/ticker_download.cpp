#include "ticker/ticker_download.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string_view>

namespace quillrush {
namespace {

constexpr int kMaxRedirects = 5;

TickerFetchResult Failure(std::string_view error) { return {{}, std::string(error)}; }

QNetworkRequest TickerRequest(const TickerDownloadOptions& options) {
    QNetworkRequest request(options.url);
    // Always the file as it is on the server now: no cache answers, and we
    // ask proxies on the way not to answer from theirs either.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    // Redirects stay on HTTPS: a redirect to plain HTTP fails the download.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (options.trustedAuthorities) tls.setCaCertificates(*options.trustedAuthorities);
    request.setSslConfiguration(tls);
    return request;
}

}  // namespace

TickerFetchResult ReadTickerEntries(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Failure(ticker_error::kOpen);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return Failure(ticker_error::kOpen);
    TickerFetchResult result;
    result.entries = ParseTickerFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (result.entries.empty()) return Failure(ticker_error::kEmpty);
    return result;
}

TickerFetchResult FetchTickerEntries(const TickerDownloadOptions& options) {
    if (!options.url.isValid() || options.url.scheme() != QLatin1String("https") || options.url.host().isEmpty())
        return Failure(ticker_error::kDownload);

    // A private file of our own, removed when this function returns: no
    // other program's file is ever overwritten or deleted.
    const QString directory = options.tempDirectory.isEmpty() ? QDir::tempPath() : options.tempDirectory;
    QTemporaryFile file(directory + QLatin1String("/quillrush-ticker-XXXXXX.txt"));
    if (!file.open()) return Failure(ticker_error::kDownload);

    QNetworkAccessManager network;
    const std::unique_ptr<QNetworkReply> reply(network.get(TickerRequest(options)));

    qint64 received = 0;
    bool stored = true;  // every byte so far is in the file, within the size limit
    auto store = [&] {
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        if (received > options.maxBytes || file.write(chunk) != chunk.size()) {
            stored = false;
            reply->abort();
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), store);

    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    deadline.start(std::max(options.timeout, std::chrono::milliseconds(1)));
    // QThread::quit() ends this loop, or keeps it from starting at all.
    if (!reply->isFinished()) loop.exec();
    deadline.stop();
    if (!reply->isFinished()) {
        reply->abort();
        return Failure(ticker_error::kDownload);
    }
    if (stored && reply->bytesAvailable() > 0) store();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!stored || reply->error() != QNetworkReply::NoError || status != 200 || !file.flush())
        return Failure(ticker_error::kDownload);
    file.close();
    return ReadTickerEntries(file.fileName());
}

}  // namespace quillrush
