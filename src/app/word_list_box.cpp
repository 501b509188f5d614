#include "app/word_list_box.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

#include <utility>

#include "app/dialog_controls.h"
#include "app/word_list_model.h"
#include "words/word_columns.h"

namespace quillrush {

CMyListBox::CMyListBox(int id, WordColumns& columns, int column, bool multiColumn, int columnWidth, QWidget* parent)
    : QListView(parent), columns_(columns), column_(column), opener_(OpenInBrowser) {
    setObjectName(QString::number(id));
    QSize itemSize;
    if (multiColumn) itemSize = QSize(columnWidth, fontMetrics().height());
    model_ = new WordListModel(columns_, column_, itemSize, this);
    setModel(model_);
    // Every row has the same height, and the view must not ask a hundred
    // thousand rows for their size.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    if (multiColumn) {
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    setFocusPolicy(Qt::StrongFocus);

    menu_ = new QMenu(this);
    QAction* definition = menu_->addAction(QStringLiteral("Definition..."));
    definition->setObjectName(QString::number(controls::kDefinition));
    connect(definition, &QAction::triggered, this, &CMyListBox::OpenDefinition);

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { OnUserSelection(); });
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && hooks_.doubleClicked) hooks_.doubleClicked(column_);
    });
}

void CMyListBox::Reload() {
    const bool outer = std::exchange(showingSelection_, true);
    model_->Reload();
    showingSelection_ = outer;
    ShowSelection();
}

void CMyListBox::ShowSelection() {
    const bool outer = std::exchange(showingSelection_, true);
    const int selected = columns_.Selected(column_);
    if (selected < 0 || selected >= model_->rowCount()) {
        selectionModel()->clear();
    } else {
        const QModelIndex index = model_->index(selected);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    }
    showingSelection_ = outer;
}

void CMyListBox::OnUserSelection() {
    if (showingSelection_) return;
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    const int row = rows.isEmpty() ? -1 : rows.front().row();
    // The core keeps the selection; its change notice comes back as a
    // ShowSelection, which must not count as the user's.
    const bool outer = std::exchange(showingSelection_, true);
    columns_.Select(column_, row);
    showingSelection_ = outer;
    if (row >= 0 && hooks_.selected) hooks_.selected(column_);
}

void CMyListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) {
        QListView::mousePressEvent(event);
        return;
    }
    definitionWord_.clear();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        event->accept();
        return;
    }
    definitionWord_ = model_->WordAt(index.row());
    // Selecting by program: no play, no hint.
    const bool outer = std::exchange(showingSelection_, true);
    columns_.Select(column_, index.row());
    showingSelection_ = outer;
    ShowSelection();
    activateWindow();
    menu_->popup(event->globalPosition().toPoint());
    event->accept();
}

void CMyListBox::OpenDefinition() {
    if (definitionWord_.isEmpty()) return;
    if (opener_) opener_(DefinitionUrl(definitionWord_));
}

}  // namespace quillrush
