#include "app/support_links.h"

namespace quillrush::support {
namespace {

// The product every form is about, so the maker can tell the programs apart.
constexpr const char* kProduct = "quillrush";

QUrl MakerPage(const char* path) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromStdString(MakerWebHost()));
    url.setPath(QString::fromLatin1(path));
    return url;
}

QUrl ProductForm(const char* path) {
    QUrl url = MakerPage(path);
    url.setQuery(QStringLiteral("product=") + QString::fromLatin1(kProduct), QUrl::StrictMode);
    return url;
}

void Open(const UrlOpener& open, const QUrl& url) {
    if (open) open(url);
}

}  // namespace

QUrl WebsiteUrl() { return MakerPage("/"); }
QUrl InstructionsUrl() { return MakerPage("/help/quillrush/"); }
QUrl FeatureRequestUrl() { return ProductForm("/feature-request.php"); }

QUrl BugReportUrl(std::string_view origin) {
    QUrl url = MakerPage("/bug-report.php");
    // The origin is percent-encoded whole, so no tag can add query keys of its own.
    const QByteArray encoded =
        QUrl::toPercentEncoding(QString::fromUtf8(origin.data(), static_cast<qsizetype>(origin.size())));
    url.setQuery(QStringLiteral("product=") + QString::fromLatin1(kProduct) + QStringLiteral("&origin=") +
                     QString::fromLatin1(encoded),
                 QUrl::StrictMode);
    return url;
}

QUrl ContactSupportUrl() { return MakerPage("/contact-support.php"); }

void OpenWebsite(const UrlOpener& open) { Open(open, WebsiteUrl()); }
void OpenInstructions(const UrlOpener& open) { Open(open, InstructionsUrl()); }
void RequestFeature(const UrlOpener& open) { Open(open, FeatureRequestUrl()); }
void ReportBug(const UrlOpener& open, std::string_view origin) { Open(open, BugReportUrl(origin)); }
void ContactSupport(const UrlOpener& open) { Open(open, ContactSupportUrl()); }

}  // namespace quillrush::support
