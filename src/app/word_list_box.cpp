#include "app/word_list_box.h"

#include <QAction>
#include <QFontMetricsF>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

#include <cmath>
#include <utility>

#include "app/dialog_controls.h"
#include "app/word_list_model.h"
#include "words/word_columns.h"

namespace quillrush {

CMyListBox::CMyListBox(int id, WordColumns& columns, int column, bool multiColumn, int columnWidth, QWidget* parent)
    : QListView(parent),
      columns_(columns),
      column_(column),
      multiColumn_(multiColumn),
      columnWidth_(columnWidth),
      opener_(OpenInBrowser) {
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

int CMyListBox::WidestWord() const {
    // Each character measured once: a column may hold a hundred thousand
    // words of a few letters. A word's width is the sum of its letters'
    // advances; kerning, which in the sans faces used here only narrows
    // letter pairs, is left out, so the sum is never short.
    const QFontMetricsF metrics(font(), this);
    QHash<QString, qreal> advances;
    qreal widest = 0;
    const int rows = model_->rowCount();
    for (int row = 0; row < rows; ++row) {
        const QString word = model_->WordAt(row);
        qreal width = 0;
        for (qsizetype i = 0; i < word.size(); ++i) {
            const qsizetype length = word.at(i).isHighSurrogate() && i + 1 < word.size() ? 2 : 1;
            const QString character = word.mid(i, length);
            i += length - 1;
            auto it = advances.find(character);
            if (it == advances.end()) it = advances.insert(character, metrics.horizontalAdvance(character));
            width += *it;
        }
        widest = std::max(widest, width);
    }
    return static_cast<int>(std::ceil(widest));
}

void CMyListBox::Reload() {
    const bool outer = std::exchange(showingSelection_, true);
    if (multiColumn_) {
        // Every word shows whole: the cells grow to the widest word, with the
        // margin the view keeps on each side of an item's text.
        const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        int width = std::max(columnWidth_, WidestWord() + 2 * margin);
        // Only whole columns in view: the room left beside them goes to the
        // cells, where a sliver of the next column would cut its words.
        const int room = viewport()->width();
        if (room >= width) width = room / (room / width);
        model_->SetItemSize(QSize(width, model_->ItemSize().height()));
    }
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
