#pragma once
// The seam through which the dialogs ask the user for an existing file: the
// toolkit's file-open dialog by default, anything else in tests.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace quillrush {

struct FileRequest {
    QStringList filters;    // the choices of file type, the first one shown first
    QString defaultSuffix;  // without the dot, e.g. "dat"
    QString current;        // the path shown now; its folder is where the dialog opens
};

// The choices for a dictionary: the usual word-list names, then any file,
// since a word list may be named anything.
inline QStringList WordListFilters() {
    return {QStringLiteral("Word lists (*.txt *.dat *.dic)"), QStringLiteral("All files (*)")};
}

// The chosen file's full path, or nothing when the user cancelled.
using FileChooser = std::function<std::optional<QString>(QWidget* parent, const FileRequest& request)>;

std::optional<QString> ChooseExistingFile(QWidget* parent, const FileRequest& request);

}  // namespace quillrush
