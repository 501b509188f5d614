#pragma once
// A word column: a list view over one column of WordColumns. The user's
// selection and double click are reported; a selection made by program is
// shown without being reported. A right-click on a word offers
// "Definition...", which opens the word's page of a definition service.

#include <QListView>

#include <functional>

#include "app/definition_lookup.h"

class QMenu;

namespace quillrush {

class WordColumns;
class WordListModel;

class CMyListBox : public QListView {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(int column)> selected;       // the user selected a word
        std::function<void(int column)> doubleClicked;  // the user double-clicked a word
    };

    // `multiColumn`: words flow top to bottom in side-by-side columns of
    // `columnWidth` pixels, or as wide as the widest word needs, with a
    // horizontal scroll bar; otherwise one column with a vertical scroll bar.
    CMyListBox(int id, WordColumns& columns, int column, bool multiColumn, int columnWidth, QWidget* parent);

    void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    void SetUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

    int Column() const { return column_; }
    WordListModel* Model() const { return model_; }
    // The word under the last right-click ("" when it hit no word).
    const QString& DefinitionWord() const { return definitionWord_; }
    QMenu* DefinitionMenu() const { return menu_; }

    // Shows the words and the selection that WordColumns holds now.
    void Reload();
    void ShowSelection();

    // The menu command: opens the definition page of DefinitionWord().
    void OpenDefinition();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnUserSelection();
    // The width of the widest word of the column, in this list's font.
    int WidestWord() const;

    WordColumns& columns_;
    int column_;
    bool multiColumn_;
    int columnWidth_;
    WordListModel* model_;
    QMenu* menu_;
    Hooks hooks_;
    UrlOpener opener_;
    QString definitionWord_;
    bool showingSelection_ = false;
};

}  // namespace quillrush
