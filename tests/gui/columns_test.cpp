// The word columns: the user's selection and double click reach the hooks,
// a selection by program does not, and a right-click offers the word's
// definition page.

#include <QAction>
#include <QFontMetricsF>
#include <QStyle>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "app/definition_lookup.h"
#include "app/word_list_box.h"
#include "app/word_list_model.h"
#include "dialog_fixture.h"

namespace quillrush {
namespace {

using test::DialogFixture;
using test::WaitUntil;

QPoint RowCentre(const CMyListBox* box, int row) { return box->visualRect(box->model()->index(row, 0)).center(); }

// A double click as the platform delivers it to widgets: press, release,
// then a second press followed by the double-click event and the release.
void DoubleClick(QWidget* target, QPoint at) {
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    QTest::mousePress(target, Qt::LeftButton, {}, at);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &doubleClick);
    QTest::mouseRelease(target, Qt::LeftButton, {}, at);
}

TEST(WordColumns, TheUsersSelectionIsKeptAndReported) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    CMyListBox* box = dialog.ColumnBox(1);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, RowCentre(box, 2));
    EXPECT_EQ(dialog.Columns().Selected(1), 2);
    EXPECT_EQ(f.selected, std::vector<int>{1});
    // Keyboard moves are the user's too.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(dialog.Columns().Selected(1), 3);
    EXPECT_EQ(f.selected, (std::vector<int>{1, 1}));
}

TEST(WordColumns, ASelectionByProgramIsShownButNotReported) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    dialog.Columns().Select(2, 1);
    const CMyListBox* box = dialog.ColumnBox(2);
    ASSERT_EQ(box->selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(box->selectionModel()->selectedIndexes().front().row(), 1);
    dialog.Columns().Select(2, -1);
    EXPECT_TRUE(box->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_TRUE(f.selected.empty());
}

TEST(WordColumns, ADoubleClickIsReportedForItsColumn) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    CMyListBox* box = dialog.ColumnBox(2);
    DoubleClick(box->viewport(), RowCentre(box, 0));
    EXPECT_EQ(f.doubleClicked, std::vector<int>{2});
    EXPECT_EQ(dialog.Columns().Selected(2), 0);
}

TEST(WordColumns, RightClickOpensTheDefinitionOfExactlyThatWord) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    dialog.Columns().Select(2, 0);  // the main selection is elsewhere
    CMyListBox* box = dialog.ColumnBox(1);
    QTest::mouseClick(box->viewport(), Qt::RightButton, {}, RowCentre(box, 4));
    EXPECT_EQ(box->DefinitionWord(), QStringLiteral("ohm"));
    EXPECT_EQ(dialog.Columns().Selected(1), 4);
    EXPECT_TRUE(f.selected.empty());  // no play, no hint
    QMenu* menu = box->DefinitionMenu();
    ASSERT_TRUE(WaitUntil([menu] { return menu->isVisible(); }));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Definition..."));
    menu->actions().front()->trigger();
    menu->hide();
    EXPECT_EQ(f.openedUrls, std::vector<std::string>{"https://www.etymonline.com/search?q=ohm"});
}

TEST(WordColumns, RightClickBelowTheLastWordShowsNoMenu) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    CMyListBox* box = dialog.ColumnBox(3);  // empty
    QTest::mouseClick(box->viewport(), Qt::RightButton, {}, QPoint(20, 60));
    EXPECT_TRUE(box->DefinitionWord().isEmpty());
    EXPECT_FALSE(box->DefinitionMenu()->isVisible());
    box->OpenDefinition();
    EXPECT_TRUE(f.openedUrls.empty());
}

TEST(WordColumns, DefinitionAddressEncodesTheWord) {
    struct Case {
        const char* word;
        const char* address;
    };
    const Case cases[] = {
        {"ohm", "https://www.etymonline.com/search?q=ohm"},
        {"Ångström", "https://www.etymonline.com/search?q=%C3%85ngstr%C3%B6m"},
        {"a&b c#+=", "https://www.etymonline.com/search?q=a%26b%20c%23%2B%3D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefinitionUrl(QString::fromUtf8(c.word)).toString(QUrl::FullyEncoded).toStdString(), c.address)
            << c.word;
}

// The multi-column lists must never cut a word: the cells grow to the
// widest word, and the boxes keep their place and size.
TEST(WordColumns, EveryWordShowsWholeInTheMultiColumnLists) {
    struct Case {
        int column;
        std::vector<std::string> words;
        bool wider;  // wider than the 27-pixel cell
    };
    const Case cases[] = {
        {2, {"womb", "Omro", "cats"}, true},
        {2, {"MMMM", "WWWW", "mwmw"}, true},
        {1, {"mmm", "WWW", "ow"}, true},
        {1, {"a", "it", "ill"}, false},
    };
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    const QSize windowSize = dialog.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front());
        CMyListBox* box = dialog.ColumnBox(c.column);
        const QRect before = box->geometry();
        WordColumns words;
        for (const std::string& word : c.words) words.Append(c.column, word);
        dialog.Columns().AssignWords(words);
        QCoreApplication::processEvents();
        const QFontMetricsF metrics(box->font(), box);
        const int margin = box->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, box) + 1;
        qreal widest = 0;
        for (int row = 0; row < box->model()->rowCount(); ++row) {
            const QString word = box->model()->index(row, 0).data().toString();
            const QRect cell = box->visualRect(box->model()->index(row, 0));
            widest = std::max(widest, metrics.horizontalAdvance(word));
            EXPECT_GE(cell.width(), metrics.horizontalAdvance(word) + 2 * margin) << word.toStdString();
            // Cells lie side by side without overlapping.
            if (row > 0) {
                const QRect previous = box->visualRect(box->model()->index(row - 1, 0));
                EXPECT_TRUE(cell.top() > previous.top() || cell.left() >= previous.right()) << row;
            }
        }
        EXPECT_EQ(widest + 2 * margin > 27, c.wider);
        // Never narrower than 27 pixels, and only whole columns in view.
        const int cellWidth = box->visualRect(box->model()->index(0, 0)).width();
        EXPECT_GE(cellWidth, 27);
        EXPECT_EQ(box->viewport()->width() % cellWidth, 0) << cellWidth << " in " << box->viewport()->width();
        EXPECT_EQ(box->geometry(), before);
    }
    EXPECT_EQ(dialog.size(), windowSize);
}

TEST(WordColumns, AHundredThousandWordsAreShownByIndex) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    WordColumns many;
    constexpr int kWords = 150000;
    for (int i = 0; i < kWords; ++i) many.Append(1, i % 2 ? "s" : "S");
    many.Append(1, "zz");
    dialog.Columns().AssignWords(many);
    const CMyListBox* box = dialog.ColumnBox(1);
    EXPECT_EQ(box->model()->rowCount(), kWords + 1);
    EXPECT_EQ(box->model()->index(kWords, 0).data().toString(), QStringLiteral("zz"));
    QCoreApplication::processEvents();
    dialog.Columns().Select(1, kWords);
    EXPECT_EQ(box->currentIndex().row(), kWords);
    EXPECT_TRUE(f.selected.empty());
}

}  // namespace
}  // namespace quillrush
