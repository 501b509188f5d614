#include "app/definition_lookup.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace quillrush {
namespace {

// An online dictionary whose search takes the word in the query key "q".
constexpr const char* kDefinitionSearch = "https://www.etymonline.com/search";

}  // namespace

void OpenInBrowser(const QUrl& url) { QDesktopServices::openUrl(url); }

QUrl DefinitionUrl(const QString& word) {
    QUrl url(QString::fromLatin1(kDefinitionSearch));
    // Encode everything but unreserved characters: a word from an edited
    // dictionary may hold '&', '#' or '+', which would change the query.
    const QByteArray encoded = QUrl::toPercentEncoding(word);
    url.setQuery(QStringLiteral("q=") + QString::fromLatin1(encoded), QUrl::StrictMode);
    return url;
}

}  // namespace quillrush
