#pragma once
// The editor's word list as a list model: rows are read from the sorted
// vector on demand, so 800,000 words cost no item objects, and an add or a
// remove moves only the rows after it.

#include <QAbstractListModel>

#include <string>
#include <vector>

#include "editor/editor_word_list.h"

namespace quillrush {

class EditorWordModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit EditorWordModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const EditorWordList& List() const { return list_; }
    QString WordAt(int row) const;

    // Replaces every word; `words` must be sorted (see EditorWordList::Assign).
    void Reset(std::vector<std::string> words);
    void Clear();
    // The row the word went to.
    int Insert(std::string word);
    void RemoveAt(int row);

private:
    EditorWordList list_;
};

}  // namespace quillrush
