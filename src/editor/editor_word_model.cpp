#include "editor/editor_word_model.h"

#include <QFontMetrics>
#include <QSize>

namespace quillrush {

EditorWordModel::EditorWordModel(QObject* parent) : QAbstractListModel(parent) {}

int EditorWordModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.Size());
}

QString EditorWordModel::WordAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= list_.Size()) return {};
    const std::string& word = list_.At(static_cast<std::size_t>(row));
    return QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
}

QVariant EditorWordModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return WordAt(index.row());
    if (role == Qt::SizeHintRole) {
        const QFontMetrics metrics(font_);
        // Two average letters spare: a word of as many letters may be
        // wider, and the item has margins of its own.
        const int width = metrics.horizontalAdvance(QString::fromUtf8(longest_.data(), static_cast<qsizetype>(longest_.size()))) +
                          2 * metrics.averageCharWidth() + 4;
        return QSize(width, metrics.height() + 1);  // the style's own row height
    }
    return {};
}

void EditorWordModel::Reset(std::vector<std::string> words) {
    beginResetModel();
    longest_.clear();
    for (const std::string& word : words)
        if (word.size() > longest_.size()) longest_ = word;
    list_.Assign(std::move(words));
    endResetModel();
}

void EditorWordModel::Clear() { Reset({}); }

int EditorWordModel::Insert(std::string word) {
    const int row = static_cast<int>(list_.InsertPosition(word));
    // Before the rows change: the view takes the new width with them.
    if (word.size() > longest_.size()) longest_ = word;
    beginInsertRows(QModelIndex(), row, row);
    list_.Insert(std::move(word));
    endInsertRows();
    return row;
}

void EditorWordModel::RemoveAt(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= list_.Size()) return;
    beginRemoveRows(QModelIndex(), row, row);
    list_.RemoveAt(static_cast<std::size_t>(row));
    endRemoveRows();
}

}  // namespace quillrush
