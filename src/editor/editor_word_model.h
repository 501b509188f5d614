#pragma once
// The editor's word list as a list model: rows are read from the sorted
// vector on demand, so 800,000 words cost no item objects, and an add or a
// remove moves only the rows after it.

#include <QAbstractListModel>
#include <QFont>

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

    // The font the view draws with: every row is as wide as the longest
    // word in it, so a long word scrolls into view instead of being cut.
    void SetFont(const QFont& font) { font_ = font; }

private:
    EditorWordList list_;
    QFont font_;
    // The word with the most bytes: measured for the width of every row
    // (the view asks one row only, and 800,000 words are not measured).
    std::string longest_;
};

}  // namespace quillrush
