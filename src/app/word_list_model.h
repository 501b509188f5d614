#pragma once
// One word column as a list model: rows are read from WordColumns on demand,
// so a column of a hundred thousand words costs no item objects.

#include <QAbstractListModel>
#include <QSize>

namespace quillrush {

class WordColumns;

class WordListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // `itemSize`, when valid, is the size every row reports (the fixed
    // column width of the multi-column lists).
    WordListModel(const WordColumns& columns, int column, QSize itemSize, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int Column() const { return column_; }
    QString WordAt(int row) const;
    // The words changed: views forget rows and read them again.
    void Reload();
    // Every row reports `size` from now on (after the next Reload).
    void SetItemSize(QSize size) { itemSize_ = size; }
    QSize ItemSize() const { return itemSize_; }

private:
    const WordColumns& columns_;
    int column_;
    QSize itemSize_;
};

}  // namespace quillrush
