// Closing: at once when idle; while a load runs, on the first 125 ms tick
// after the loader has really ended, even if a search on the
// user-interface thread clears the stop request meanwhile.

#include <QCloseEvent>

#include <gtest/gtest.h>

#include "ui/qt_timer_host.h"
#include "common/status.h"
#include "dialog_fixture.h"

namespace quillrush {
namespace {

using test::DialogFixture;
using test::WaitUntil;
using test::Options;

TEST(Close, WhenIdleTheWindowClosesAtOnce) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    int result = -1;
    QObject::connect(&dialog, &QDialog::finished, [&](int r) { result = r; });
    EXPECT_TRUE(dialog.close());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(dialog.Timers().IsActive(kCloseTimer));
}

TEST(Close, WhileLoadingTheWindowWaitsForTheLoader) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.Open();
    int busyAtFinish = -1;
    int result = -1;
    QObject::connect(&dialog, &QDialog::finished, [&](int r) {
        result = r;
        busyAtFinish = dialog.Work().busy;
    });
    // The loader waits for this thread, so it is still busy now.
    ASSERT_EQ(dialog.Work().busy, 1);
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Work().abortRequested, 1);
    EXPECT_TRUE(dialog.Timers().IsActive(kCloseTimer));
    EXPECT_EQ(dialog.Timers().Interval(kCloseTimer), 125);
    // A second close request while waiting changes nothing.
    EXPECT_FALSE(dialog.close());

    ASSERT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(busyAtFinish, 0);
    EXPECT_FALSE(dialog.LoaderRunning());
    // The stopped load's first search did not run.
    EXPECT_EQ(dialog.Columns().TotalCount(), 0u);
    EXPECT_EQ(f.statuses.back(), "Searching Completed");
}

TEST(Close, ASearchOnTheUserInterfaceThreadDoesNotEndTheWaitEarly) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.Open();
    int busyAtFinish = -1;
    QObject::connect(&dialog, &QDialog::finished, [&] { busyAtFinish = dialog.Work().busy; });
    ASSERT_EQ(dialog.Work().busy, 1);
    EXPECT_FALSE(dialog.close());
    // A solve clears the stop request before and after it runs.
    dialog.SolveTypedLetters();
    EXPECT_EQ(dialog.Work().abortRequested, 0);
    ASSERT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(busyAtFinish, 0);
    EXPECT_FALSE(dialog.LoaderRunning());
}

TEST(Close, DestroyingTheWindowDuringALoadStopsTheLoader) {
    DialogFixture f;
    f.Open();
    ASSERT_EQ(f.dialog->Work().busy, 1);
    // Must neither hang on the waiting loader nor let it reach the window.
    f.dialog.reset();
    ShowStatus("after the window");
    EXPECT_EQ(f.statuses, (std::vector<std::string>{"This is a GUI application", "Loading In Progress..."}));
}

TEST(Close, ANewLoadWaitsForThePreviousOne) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.Open();
    const std::string second = f.dir.Write("second.dat", "gly\nmoyl\n");
    dialog.StartDictionaryLoad(second);
    ASSERT_TRUE(f.WaitForSearchEnd());
    EXPECT_EQ(dialog.DictionaryInUse(), second);
    EXPECT_EQ(dialog.Store()->Count(), 2u);
    EXPECT_EQ(dialog.Columns().Words(1), std::vector<std::string>{"gly"});
    EXPECT_EQ(dialog.Columns().Words(2), std::vector<std::string>{"moyl"});
    // The first load ended, with its texts, before the second began.
    EXPECT_EQ(f.statuses, (std::vector<std::string>{"This is a GUI application", "Loading In Progress...",
                                                    "Searching In Progress...", "Searching Completed",
                                                    "Loading In Progress...", "Searching In Progress...",
                                                    "Searching Completed"}));
}

}  // namespace
}  // namespace quillrush
