// The main dialog's two layouts and its painting: the skin, the tiles and
// the games counter box.

#include <QLayout>
#include <QPainter>

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/app_fonts.h"
#include "app/dialog_controls.h"
#include "app/dialog_surface.h"
#include "app/dictionary_dlg.h"
#include "app/skin_button.h"
#include "app/status_static.h"
#include "app/word_list_box.h"

namespace quillrush {
namespace {

// Colours given as red, green, blue.
const QColor kTileFreeColour(220, 217, 184);  // beige
const QColor kTileUsedColour(159, 226, 75);   // green
const QColor kGamesBoxColour(220, 217, 184);  // beige
const QColor kGamesTextColour(0, 0, 255);     // blue

constexpr int kExpandedPanelTop = 260;
constexpr int kPanelHeight = 100;
constexpr int kStatusOffset = 90;  // below the panel's top
constexpr int kStatusHeight = 32;
constexpr QSize kButtonSize(66, 27);

struct ButtonPlace {
    int id;
    int left, top;  // from the panel's top-left corner
};
constexpr ButtonPlace kButtonPlaces[] = {
    {controls::kAutoplay, 22, 7},  {controls::kScanSolve, 22, 48}, {controls::kShowHint, 102, 7},
    {controls::kPlayHint, 182, 7}, {controls::kCollapse, 182, 48},
};
constexpr QPoint kGamesBoxPlace(102, 50);

}  // namespace

void CDictionaryDlg::ApplyLayout() {
    for (CMyListBox* box : columnBoxes_) box->setVisible(!collapsed_);

    surface_->setFixedSize(kClientWidth, collapsed_ ? kCollapsedClientHeight : kExpandedClientHeight);
    SetAlwaysOnTop(settings_.AlwaysOnTop);

    // The panel and the status line span the client width: wider, the
    // status text would be centred on pixels the window does not show.
    const int panelTop = collapsed_ ? 0 : kExpandedPanelTop;
    panelAnchor_->setGeometry(0, panelTop, kClientWidth, kPanelHeight);
    status_->setGeometry(0, panelTop + kStatusOffset, kClientWidth, kStatusHeight);

    const QPixmap sizeSample = skin_.GetButtonBitmap(controls::kPlayHint, kButtonLookNormal);
    const QSize buttonSize = sizeSample.isNull() ? kButtonSize : sizeSample.size();
    for (const ButtonPlace& place : kButtonPlaces) {
        CSkinButton* button = Button(place.id);
        button->setGeometry(QRect(QPoint(place.left, panelTop + place.top), buttonSize));
        button->raise();
        button->show();
    }
    // Tab goes as the eye reads: the word lists left to right, then the
    // buttons row by row, each row left to right.
    std::vector<QWidget*> stops(columnBoxes_.begin(), columnBoxes_.end());
    std::vector<QWidget*> buttons;
    for (const ButtonPlace& place : kButtonPlaces) buttons.push_back(Button(place.id));
    std::stable_sort(buttons.begin(), buttons.end(), [](const QWidget* a, const QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    stops.insert(stops.end(), buttons.begin(), buttons.end());
    for (std::size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
    gamesAnchor_->setGeometry(QRect(QPoint(kGamesBoxPlace.x(), panelTop + kGamesBoxPlace.y()), buttonSize));
    gamesAnchor_->hide();
    status_->raise();

    skin_.LoadButtonLooks(controls::kCollapse, collapsed_ ? skin_ids::kExpand : skin_ids::kCollapse);
    Button(controls::kCollapse)->setAccessibleName(collapsed_ ? QStringLiteral("Expand") : QStringLiteral("Collapse"));

    // The window takes its new size now, not at the next layout pass.
    layout()->activate();
    update();
    surface_->repaint();
    Button(controls::kCollapse)->repaint();
}

QRect CDictionaryDlg::SkinBand() const {
    const QRect panel = panelAnchor_->geometry();
    // No button reaches above the highest one's top.
    const int height = std::ranges::min(kButtonPlaces, {}, &ButtonPlace::top).top;
    return QRect(surface_->mapTo(this, panel.topLeft()), QSize(panel.width(), height));
}

void CDictionaryDlg::ToggleCollapsed() {
    collapsed_ = !collapsed_;
    ApplyLayout();
}

void CDictionaryDlg::LoadButtonLooks(int buttonId, const skin_ids::Looks& ids) {
    skin_.LoadButtonLooks(buttonId, ids);
    if (CSkinButton* button = Button(buttonId)) button->update();
}

void CDictionaryDlg::SetAlwaysOnTop(bool onTop) {
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    // Changing a window flag hides a shown window; show it again.
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (wasVisible) show();
}

void CDictionaryDlg::SetGamesText(const std::string& text) {
    gamesText_ = text;
    surface_->repaint();
}

void CDictionaryDlg::PaintSurface(QPainter& painter) {
    const QRect client = surface_->rect();
    const QRect panel = panelAnchor_->geometry();
    if (!collapsed_ && !skin_.Window().isNull())
        painter.drawPixmap(QPoint(0, 0), skin_.Window(), QRect(0, 0, client.width(), panel.top()));
    if (!skin_.Panel().isNull()) painter.drawPixmap(panel.topLeft(), skin_.Panel(), QRect(QPoint(0, 0), panel.size()));
    PaintTiles(painter);
    // The status line is a child window that paints the last text it was
    // given whenever it is uncovered, so nothing is re-applied here.
    PaintGamesBox(painter);
}

void CDictionaryDlg::PaintTiles(QPainter& painter) {
    if (collapsed_) return;
    const TileStates& states = board_.States();
    const TileLetters& letters = board_.Letters();
    for (int tile = 0; tile < kTileCount; ++tile) {
        const int state = states[static_cast<std::size_t>(tile)];
        if (state == kTileFree)
            painter.fillRect(TileRect(tile), kTileFreeColour);
        else if (state == kTileUsed)
            painter.fillRect(TileRect(tile), kTileUsedColour);
    }
    painter.setFont(letterFont_);
    painter.setPen(Qt::black);
    for (int tile = 0; tile < kTileCount; ++tile) {
        const std::string& letter = letters[static_cast<std::size_t>(tile)];
        painter.drawText(TileRect(tile), Qt::AlignCenter | Qt::TextSingleLine,
                         QString::fromUtf8(letter.data(), static_cast<qsizetype>(letter.size())));
    }
}

void CDictionaryDlg::PaintGamesBox(QPainter& painter) {
    const QRect box = gamesAnchor_->geometry();
    painter.setPen(QPen(kGamesTextColour, 1));
    painter.setBrush(kGamesBoxColour);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setFont(boxFont_);
    painter.drawText(box.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextSingleLine,
                     QString::fromUtf8(gamesText_.data(), static_cast<qsizetype>(gamesText_.size())));
}

}  // namespace quillrush
