// The two layouts, the skinned buttons' looks, the games counter and the
// default drawing that stands in for a missing bitmap.

#include <QMouseEvent>
#include <QPushButton>

#include <vector>

#include <gtest/gtest.h>

#include "app/dialog_controls.h"
#include "app/skin_button.h"
#include "app/status_static.h"
#include "app/word_list_box.h"
#include "dialog_fixture.h"

namespace quillrush {
namespace {

using test::DialogFixture;
using test::Options;

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }
QImage Drawn(QWidget* widget) { return Rgb(widget->grab().toImage()); }
QImage Resource(int id) { return Rgb(EmbeddedPixmap(id).toImage()); }

void Move(QWidget* target, QPoint local, Qt::MouseButtons buttons) {
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(target->mapToGlobal(local)), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

TEST(Layout, CollapsingTwiceRestoresSizeAndTheCollapseImages) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    const QSize expanded = dialog.size();
    const QPoint position = dialog.pos();
    CSkinButton* collapse = dialog.Button(controls::kCollapse);
    ASSERT_EQ(Drawn(collapse), Resource(176));

    QTest::mouseClick(collapse, Qt::LeftButton);
    EXPECT_TRUE(dialog.Collapsed());
    EXPECT_EQ(dialog.Surface()->size(), QSize(kClientWidth, kCollapsedClientHeight));
    EXPECT_LT(dialog.height(), expanded.height());
    for (int column = 1; column <= 4; ++column) EXPECT_FALSE(dialog.ColumnBox(column)->isVisible());
    EXPECT_EQ(dialog.Control(controls::kStatusLine)->geometry(), QRect(0, 90, 268, 32));
    EXPECT_EQ(dialog.Control(controls::kAutoplay)->geometry(), QRect(22, 7, 66, 27));
    EXPECT_EQ(dialog.Control(controls::kCollapse)->geometry(), QRect(182, 48, 66, 27));
    EXPECT_EQ(Drawn(collapse), Resource(188));  // "Expand"

    QTest::mouseClick(collapse, Qt::LeftButton);
    EXPECT_FALSE(dialog.Collapsed());
    EXPECT_EQ(dialog.size(), expanded);
    EXPECT_EQ(dialog.pos(), position);
    for (int column = 1; column <= 4; ++column) EXPECT_TRUE(dialog.ColumnBox(column)->isVisible());
    EXPECT_EQ(Drawn(collapse), Resource(176));
    EXPECT_EQ(dialog.GetButtonBitmap(controls::kCollapse, 2).toImage().convertToFormat(QImage::Format_RGB32),
              Resource(178));
}

TEST(Layout, ButtonsShowTheirNormalHoveredAndPressedLooks) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    CSkinButton* showHint = dialog.Button(controls::kShowHint);
    CSkinButton* playHint = dialog.Button(controls::kPlayHint);
    EXPECT_EQ(Drawn(showHint), Resource(185));

    Move(showHint, QPoint(10, 10), Qt::NoButton);
    EXPECT_TRUE(dialog.HoverActive());
    EXPECT_EQ(dialog.HoverButton(), controls::kShowHint);
    EXPECT_EQ(Drawn(showHint), Resource(186));

    // Straight onto the next button.
    Move(playHint, QPoint(5, 5), Qt::NoButton);
    EXPECT_EQ(dialog.HoverButton(), controls::kPlayHint);
    EXPECT_EQ(Drawn(playHint), Resource(174));
    EXPECT_EQ(Drawn(showHint), Resource(185));

    // Off every button.
    Move(dialog.Surface(), QPoint(5, 300), Qt::NoButton);
    EXPECT_FALSE(dialog.HoverActive());
    EXPECT_EQ(Drawn(playHint), Resource(173));

    // Dragging with the left button leaves the looks alone; other buttons do not.
    Move(showHint, QPoint(10, 10), Qt::LeftButton);
    EXPECT_FALSE(dialog.HoverActive());
    Move(showHint, QPoint(11, 10), Qt::RightButton);
    EXPECT_TRUE(dialog.HoverActive());

    showHint->setDown(true);
    EXPECT_EQ(Drawn(showHint), Resource(187));
    showHint->setDown(false);
}

TEST(Layout, AutoplayShowsWhicheverImagesItsTableHolds) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    CSkinButton* autoplay = dialog.Button(controls::kAutoplay);
    EXPECT_EQ(Drawn(autoplay), Resource(179));
    dialog.LoadButtonLooks(controls::kAutoplay, skin_ids::kStop);
    dialog.repaint();
    EXPECT_EQ(Drawn(autoplay), Resource(196));
    EXPECT_TRUE(dialog.GetButtonBitmap(controls::kAutoplay, 3).isNull());
    EXPECT_TRUE(dialog.GetButtonBitmap(1030, 0).isNull());
}

TEST(Layout, TheGamesCounterIsDrawnInBothLayouts) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    for (const bool collapsed : {false, true}) {
        SCOPED_TRACE(collapsed);
        if (dialog.Collapsed() != collapsed) dialog.ToggleCollapsed();
        const QRect box = dialog.Control(controls::kGamesAnchor)->geometry();
        dialog.SetGamesText("");
        const QImage empty = Drawn(dialog.Surface()).copy(box);
        dialog.SetGamesText("12 games");
        EXPECT_EQ(dialog.GamesText(), "12 games");
        const QImage shown = Drawn(dialog.Surface()).copy(box);
        EXPECT_EQ(QColor(empty.pixel(0, 0)), QColor(0, 0, 255));             // blue outline
        EXPECT_EQ(QColor(empty.pixel(3, 3)), QColor(220, 217, 184));         // beige inside
        EXPECT_EQ(QColor(empty.pixel(box.width() / 2, box.height() / 2)), QColor(220, 217, 184));
        EXPECT_NE(shown, empty);                                              // the text
    }
}

TEST(Layout, TilesArePaintedInTheirStateColours) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    TileStates states{};
    states[2] = kTileUsed;
    states[7] = 5;  // paints nothing: the skin shows through
    dialog.SetTileStates(states);
    dialog.SetTileLetters({" ", " ", " ", " ", " ", " ", " ", " ", " ", " "});
    const QImage surface = Drawn(dialog.Surface());
    const QImage skin = Resource(170);
    const QPoint corner(1, 1);
    EXPECT_EQ(QColor(surface.pixel(dialog.TileRect(0).topLeft() + corner)), QColor(220, 217, 184));
    EXPECT_EQ(QColor(surface.pixel(dialog.TileRect(2).topLeft() + corner)), QColor(159, 226, 75));
    EXPECT_EQ(surface.pixel(dialog.TileRect(7).topLeft() + corner), skin.pixel(dialog.TileRect(7).topLeft() + corner));
}

TEST(Layout, AMissingSkinBitmapFallsBackToDefaultDrawing) {
    Options options;
    options.missingBitmaps = {170, 173, 174, 175, 172};
    DialogFixture f(options);
    CDictionaryDlg& dialog = f.OpenLoaded();
    CSkinButton* playHint = dialog.Button(controls::kPlayHint);
    EXPECT_FALSE(playHint->DrawsBitmap());
    // Drawn exactly as a plain push button with the caption.
    QPushButton plain(QStringLiteral("Play Hint"), dialog.Surface());
    plain.setAutoDefault(false);
    plain.setGeometry(QRect(QPoint(0, 0), playHint->size()));
    plain.show();
    EXPECT_EQ(Drawn(playHint), Drawn(&plain));
    EXPECT_TRUE(dialog.Button(controls::kShowHint)->DrawsBitmap());
    // Buttons keep their size without bitmap 173.
    EXPECT_EQ(playHint->size(), QSize(66, 27));
    // Without the window bitmap the window's own background shows.
    const QImage surface = Drawn(dialog.Surface());
    EXPECT_EQ(QColor(surface.pixel(2, 250)), dialog.Surface()->palette().color(QPalette::Window));
    // The status line still shows its text over a plain strip.
    const QImage status = Drawn(dialog.StatusLine());
    EXPECT_EQ(QColor(status.pixel(1, 1)), QColor(0x4A, 0x2F, 0x1C));
}

// Tab walks the window as it reads, in both layouts, and the button that
// has the keyboard shows it.
TEST(Layout, TabFollowsTheLayoutAndTheFocusedButtonShowsAFrame) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const auto walk = [&](QWidget* first, int stops) {
        first->setFocus(Qt::TabFocusReason);
        std::vector<QString> names;
        for (int i = 0; i < stops; ++i) {
            names.push_back(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return names;
    };
    const auto name = [](int id) { return QString::number(id); };
    const std::vector<QString> buttons = {name(controls::kAutoplay), name(controls::kShowHint),
                                          name(controls::kPlayHint), name(controls::kScanSolve),
                                          name(controls::kCollapse)};
    std::vector<QString> expanded;
    for (int column = 1; column <= 4; ++column) expanded.push_back(dialog.ColumnBox(column)->objectName());
    expanded.insert(expanded.end(), buttons.begin(), buttons.end());
    EXPECT_EQ(walk(dialog.ColumnBox(1), 9), expanded);

    CSkinButton* autoplay = dialog.Button(controls::kAutoplay);
    autoplay->setFocus(Qt::TabFocusReason);
    const QImage focused = Drawn(autoplay);
    dialog.Button(controls::kShowHint)->setFocus(Qt::TabFocusReason);
    EXPECT_NE(Drawn(autoplay), focused);

    QTest::mouseClick(dialog.Button(controls::kCollapse), Qt::LeftButton);
    ASSERT_TRUE(dialog.Collapsed());
    std::vector<QString> collapsed = buttons;
    collapsed.push_back(buttons.front());  // and round again
    EXPECT_EQ(walk(autoplay, 6), collapsed);
}

}  // namespace
}  // namespace quillrush
