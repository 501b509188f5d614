#include "app/word_list_model.h"

#include "words/word_columns.h"

namespace quillrush {

WordListModel::WordListModel(const WordColumns& columns, int column, QSize itemSize, QObject* parent)
    : QAbstractListModel(parent), columns_(columns), column_(column), itemSize_(itemSize) {}

int WordListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.Size(column_));
}

QString WordListModel::WordAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= columns_.Size(column_)) return {};
    const std::string_view word = columns_.Word(column_, static_cast<std::size_t>(row));
    return QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
}

QVariant WordListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return WordAt(index.row());
    if (role == Qt::SizeHintRole && itemSize_.isValid()) return itemSize_;
    return {};
}

void WordListModel::Reload() {
    beginResetModel();
    endResetModel();
}

}  // namespace quillrush
