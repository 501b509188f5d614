#include "ui/save_failure.h"

#include <QMessageBox>

namespace quillrush {

void ShowSaveFailure(QWidget* parent, const QString& headline, const std::string& error, const QString& consequence) {
    QString reason = QString::fromUtf8(error.data(), static_cast<qsizetype>(error.size()));
    if (!reason.isEmpty()) reason[0] = reason[0].toUpper();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillrush"),
                    headline + QStringLiteral("\n\n") + reason + QStringLiteral(".\n\n") + consequence, QMessageBox::Ok,
                    parent);
    box.setObjectName(QString::fromLatin1(kSaveFailureBoxName));
    // Paths and reasons are shown as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace quillrush
