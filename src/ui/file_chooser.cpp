#include "ui/file_chooser.h"

#include <QFileDialog>
#include <QFileInfo>

namespace quillrush {

std::optional<QString> ChooseExistingFile(QWidget* parent, const FileRequest& request) {
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.current.isEmpty()) {
        const QFileInfo current(request.current);
        dialog.setDirectory(current.absolutePath());
        if (current.isFile()) dialog.selectFile(current.fileName());
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return QFileInfo(chosen.front()).absoluteFilePath();
}

}  // namespace quillrush
