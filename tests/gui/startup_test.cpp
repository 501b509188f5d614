// Start-up: the status texts in order, the greeting, the controls and their
// places, the first search's words, and what the settings switch on.

#include <QAction>
#include <QFontMetricsF>
#include <QListView>
#include <QStyle>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/dialog_controls.h"
#include "app/skin_button.h"
#include "app/word_list_box.h"
#include "dialog_fixture.h"

namespace quillrush {
namespace {

using test::DialogFixture;
using test::Options;

TEST(Startup, ShowsTheStatusTextsInOrderAndTheGreeting) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    EXPECT_EQ(f.statuses, test::kStartupStatuses);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quillrush 4.3 - Lumo Version"));
    EXPECT_EQ(dialog.Board().Letters(), (TileLetters{"G", "L", "Y", "P", "H", "M", "O", "O", "R", "!"}));
    EXPECT_EQ(dialog.Board().States(), TileStates{});
    EXPECT_EQ(dialog.DictionaryInUse(), f.dir.File("dictionary.dat"));
}

TEST(Startup, FirstSearchFillsTheColumnsForTheGreeting) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    EXPECT_EQ(dialog.Store()->Count(), 17u);
    EXPECT_EQ(dialog.Columns().Words(1), (std::vector<std::string>{"gly", "hm", "hop", "my", "ohm", "or"}));
    EXPECT_EQ(dialog.Columns().Words(2), (std::vector<std::string>{"moyl", "Omro"}));
    EXPECT_TRUE(dialog.Columns().Words(3).empty());
    EXPECT_TRUE(dialog.Columns().Words(4).empty());
    // The list views show exactly those words.
    for (int column = 1; column <= 4; ++column) {
        const CMyListBox* box = dialog.ColumnBox(column);
        ASSERT_EQ(box->model()->rowCount(), static_cast<int>(dialog.Columns().Size(column))) << column;
        for (int row = 0; row < box->model()->rowCount(); ++row)
            EXPECT_EQ(box->model()->index(row, 0).data().toString().toStdString(),
                      dialog.Columns().Word(column, static_cast<std::size_t>(row)));
    }
}

TEST(Startup, LoadDisablesCommandsUntilTheSearchBegins) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.Open();
    // Right after start-up the loader cannot have been served yet: it waits
    // for this thread, which has not run its events.
    for (int id : controls::kSkinButtons) EXPECT_FALSE(dialog.Button(id)->isEnabled()) << id;
    EXPECT_FALSE(dialog.MenuCommand(controls::kProgramOptions)->isEnabled());
    EXPECT_FALSE(dialog.MenuCommand(controls::kDictionaryEditor)->isEnabled());
    EXPECT_FALSE(dialog.Control(controls::kDictionaryList)->isEnabled());
    EXPECT_EQ(dialog.Work().busy, 1);
    ASSERT_TRUE(f.WaitForSearchEnd());
    for (int id : controls::kSkinButtons) EXPECT_TRUE(dialog.Button(id)->isEnabled()) << id;
    EXPECT_TRUE(dialog.MenuCommand(controls::kProgramOptions)->isEnabled());
    EXPECT_TRUE(dialog.MenuCommand(controls::kDictionaryEditor)->isEnabled());
    EXPECT_TRUE(dialog.Control(controls::kDictionaryList)->isEnabled());
}

TEST(Startup, EveryControlCarriesItsIdAtItsPlace) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    struct Case {
        int id;
        QRect rect;  // pixels in the client area
        bool visible;
    };
    const Case cases[] = {
        {1064, {5, 2, 60, 135}, true},   {1065, {71, 2, 60, 135}, true},  {1066, {137, 2, 60, 135}, true},
        {1067, {203, 2, 60, 135}, true}, {1005, {81, 143, 30, 28}, false}, {1006, {128, 143, 30, 28}, false},
        {1007, {173, 143, 30, 28}, false}, {1008, {60, 182, 30, 26}, false}, {1012, {194, 182, 30, 26}, false},
        {1015, {174, 218, 30, 27}, false}, {1004, {239, 115, 43, 25}, false}, {1062, {260, 267, 9, 9}, false},
        // Placed by the layout.
        {1034, {22, 267, 66, 27}, true},  {1035, {22, 308, 66, 27}, true},  {1033, {102, 267, 66, 27}, true},
        {1031, {182, 267, 66, 27}, true}, {1032, {182, 308, 66, 27}, true}, {1071, {102, 310, 66, 27}, false},
        {1001, {0, 260, 268, 100}, false}, {1000, {0, 350, 268, 32}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QWidget* control = dialog.Control(c.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), c.rect);
        EXPECT_EQ(control->isVisible(), c.visible);
    }
    EXPECT_EQ(dialog.Surface()->size(), QSize(kClientWidth, kExpandedClientHeight));
    EXPECT_EQ(dialog.Control(1011), nullptr);
}

// Columns of 27 pixels, wider when a word needs it (so none is cut).
TEST(Startup, ColumnsOneAndTwoFlowInColumnsOfAtLeast27Pixels) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    for (int column = 1; column <= 4; ++column) {
        SCOPED_TRACE(column);
        const CMyListBox* box = dialog.ColumnBox(column);
        const bool multi = column <= 2;
        EXPECT_EQ(box->isWrapping(), multi);
        EXPECT_TRUE(box->uniformItemSizes());
        if (multi) {
            ASSERT_GT(box->model()->rowCount(), 0);
            const QFontMetricsF metrics(box->font(), box);
            const int margin = box->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, box) + 1;
            qreal widest = 0;
            for (int row = 0; row < box->model()->rowCount(); ++row)
                widest = std::max(widest, metrics.horizontalAdvance(box->model()->index(row, 0).data().toString()));
            const int width = box->model()->index(0, 0).data(Qt::SizeHintRole).toSize().width();
            EXPECT_GE(width, 27);
            EXPECT_GE(width, widest + 2 * margin);
            // No wider than the widest word needs, beyond sharing the list's
            // room among whole columns.
            const int room = box->viewport()->width();
            const int needed = std::max(27, static_cast<int>(std::ceil(widest)) + 2 * margin + 4);
            EXPECT_LE(width, room / std::max(1, room / needed));
            if (width <= room) EXPECT_EQ(room % width, 0) << width << " in " << room;
        }
    }
}

TEST(Startup, HintTimerRunsOnlyWithAlwaysHint) {
    for (const bool alwaysHint : {true, false}) {
        SCOPED_TRACE(alwaysHint);
        Options options;
        options.settings = std::string("[GENERAL]\nAlwaysHint:=") + (alwaysHint ? "1" : "0") + "\n";
        DialogFixture f(options);
        CDictionaryDlg& dialog = f.Open();
        EXPECT_EQ(dialog.Timers().IsActive(kHintRefreshTimer), alwaysHint);
        if (alwaysHint) {
            EXPECT_EQ(dialog.Timers().Interval(kHintRefreshTimer), 2000);
        }
        ASSERT_TRUE(f.WaitForSearchEnd());
    }
}

TEST(Startup, PlaysTheSoundOnlyWhenAsked) {
    struct Case {
        const char* settings;
        bool played;
    };
    const Case cases[] = {
        {"[SOUND]\nPlaySoundOnStart2:=1\nSoundFile:=/opt/sounds/start.wav\n", true},
        {"[SOUND]\nPlaySoundOnStart2:=0\nSoundFile:=/opt/sounds/start.wav\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        Options options;
        options.settings = c.settings;
        DialogFixture f(options);
        f.OpenLoaded();
        if (c.played) {
            EXPECT_EQ(f.soundsPlayed, std::vector<std::string>{"/opt/sounds/start.wav"});
        } else {
            EXPECT_TRUE(f.soundsPlayed.empty());
        }
    }
}

TEST(Startup, AlwaysOnTopFollowsTheSetting) {
    for (const bool onTop : {true, false}) {
        Options options;
        options.settings = std::string("[GENERAL]\nAlwaysOnTop:=") + (onTop ? "1" : "0") + "\n";
        DialogFixture f(options);
        CDictionaryDlg& dialog = f.OpenLoaded();
        EXPECT_EQ(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST(Startup, StartsTheNewsTickerAfterTheLoad) {
    // The fixture points the ticker at a loopback port where nothing listens:
    // the download fails at once, which shows the ticker was set up and started.
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    ASSERT_TRUE(test::WaitUntil([&] { return dialog.Ticker().State() == TickerState::Ended; }));
    EXPECT_EQ(dialog.Ticker().LastError(), "Failed to download ticker file");
    EXPECT_EQ(dialog.Ticker().Strip(), nullptr);
    EXPECT_EQ(f.statuses, test::kStartupStatuses) << "the ticker's failure stays off the status line";
}

}  // namespace
}  // namespace quillrush
