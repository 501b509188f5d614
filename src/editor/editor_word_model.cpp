#include "editor/editor_word_model.h"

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
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return WordAt(index.row());
}

void EditorWordModel::Reset(std::vector<std::string> words) {
    beginResetModel();
    list_.Assign(std::move(words));
    endResetModel();
}

void EditorWordModel::Clear() { Reset({}); }

int EditorWordModel::Insert(std::string word) {
    const int row = static_cast<int>(list_.InsertPosition(word));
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
