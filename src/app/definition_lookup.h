#pragma once
// The word-definition page of a word, and the seam that opens addresses in
// the user's browser.

#include <QString>
#include <QUrl>

#include <functional>

namespace quillrush {

// Opens an address in the user's default browser (QDesktopServices by default).
using UrlOpener = std::function<void(const QUrl&)>;

void OpenInBrowser(const QUrl& url);

// The search page of the definition service for `word`, the word
// percent-encoded in the query.
QUrl DefinitionUrl(const QString& word);

}  // namespace quillrush
