#pragma once
// The seam through which the dialogs ask the user for an existing file: the
// toolkit's file-open dialog by default, anything else in tests.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quillrush {

struct FileRequest {
    QString filter;         // e.g. "dat files(*.dat)"
    QString defaultSuffix;  // without the dot, e.g. "dat"
    QString current;        // the path shown now; its folder is where the dialog opens
};

// The chosen file's full path, or nothing when the user cancelled.
using FileChooser = std::function<std::optional<QString>(QWidget* parent, const FileRequest& request)>;

std::optional<QString> ChooseExistingFile(QWidget* parent, const FileRequest& request);

}  // namespace quillrush
