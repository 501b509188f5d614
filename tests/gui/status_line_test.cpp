// The status line: synchronous updates on the user-interface thread, queued
// ones from other threads, plain text only, and texts before start-up lost.

#include <QPainter>

#include <gtest/gtest.h>
#include <thread>

#include "ui/app_fonts.h"
#include "app/status_static.h"
#include "common/status.h"
#include "dialog_fixture.h"

namespace quillrush {
namespace {

using test::DialogFixture;
using test::WaitUntil;

QImage Drawn(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST(StatusLine, ShowsTextAtOnceOnTheUserInterfaceThread) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    ShowStatus("Game Window not found");
    EXPECT_EQ(dialog.StatusText(), "Game Window not found");
    EXPECT_EQ(dialog.StatusLine()->Text(), "Game Window not found");
    EXPECT_EQ(f.statuses.back(), "Game Window not found");
}

TEST(StatusLine, AnEmptyTextShowsOnlyTheBackground) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    dialog.SetStatusText("");
    const QImage empty = Drawn(dialog.StatusLine());
    dialog.SetStatusText(" ");
    EXPECT_EQ(Drawn(dialog.StatusLine()), empty);
    dialog.SetStatusText("Searching Completed");
    EXPECT_NE(Drawn(dialog.StatusLine()), empty);
}

TEST(StatusLine, TextIsDrawnAsPlainTextNeverAsMarkup) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    // Short enough to show at full size between the log's ends.
    const QString text = QStringLiteral("<b>B</b>&amp;<img src=x>");
    dialog.SetStatusText(text.toStdString());
    // What the strip must look like: the background and the literal characters.
    CMyStatusStatic* line = dialog.StatusLine();
    QImage expected(line->size(), QImage::Format_RGB32);
    expected.fill(QColor(0x4A, 0x2F, 0x1C));
    {
        QPainter painter(&expected);
        painter.drawPixmap(QPoint(0, 0), EmbeddedPixmap(172), QRect(QPoint(0, 0), line->size()));
        painter.setFont(line->font());
        painter.setPen(Qt::white);
        painter.drawText(QRect(QPoint(0, 0), line->size()), Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    EXPECT_EQ(Drawn(line), expected);
}

// The strip is a log with cut ends: no text, however long, runs over them.
TEST(StatusLine, TextStaysBetweenTheEndsOfTheLog) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    CMyStatusStatic* line = dialog.StatusLine();
    dialog.SetStatusText("");
    const QImage empty = Drawn(line);
    constexpr int kEnd = 18;
    const char* texts[] = {
        "No system tray: the window stays open",
        "File NOT saved: /home/player/a/very/long/folder/name/that/goes/on/dictionary.dat",
        "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        dialog.SetStatusText(text);
        const QImage drawn = Drawn(line);
        EXPECT_NE(drawn, empty);
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                if (x >= kEnd && x < drawn.width() - kEnd) continue;
                ASSERT_EQ(drawn.pixel(x, y), empty.pixel(x, y)) << x << "," << y;
            }
        // Text shows in the middle of the log.
        bool middleChanged = false;
        for (int y = 0; y < drawn.height() && !middleChanged; ++y)
            for (int x = kEnd; x < drawn.width() - kEnd && !middleChanged; ++x) middleChanged = drawn.pixel(x, y) != empty.pixel(x, y);
        EXPECT_TRUE(middleChanged);
    }
}

TEST(StatusLine, ATextCutToFitCanBeReadWholeAsATooltip) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    CMyStatusStatic* line = dialog.StatusLine();
    const std::string advice =
        "Game window not found: under Wayland the game's browser must run through X11 for now "
        "(Chromium: --ozone-platform=x11, Firefox: MOZ_ENABLE_WAYLAND=0)";
    dialog.SetStatusText(advice);
    EXPECT_EQ(line->toolTip().toStdString(), advice);
    dialog.SetStatusText("Searching Completed");
    EXPECT_TRUE(line->toolTip().isEmpty());
}

TEST(StatusLine, TextsFromAnotherThreadAreQueuedInOrderWithoutWaiting) {
    DialogFixture f;
    CDictionaryDlg& dialog = f.OpenLoaded();
    // The worker ends while this thread runs no events: showing a text never
    // waits for the user-interface thread.
    std::thread worker([] {
        ShowStatus("BONUS ROUND");
        ShowStatus("Failed to detect letters");
    });
    worker.join();
    EXPECT_EQ(dialog.StatusText(), "Searching Completed");
    ASSERT_TRUE(WaitUntil([&] { return dialog.StatusText() == "Failed to detect letters"; }));
    const std::vector<std::string> last(f.statuses.end() - 2, f.statuses.end());
    EXPECT_EQ(last, (std::vector<std::string>{"BONUS ROUND", "Failed to detect letters"}));
}

TEST(StatusLine, TextsBeforeStartUpAreLost) {
    test::TempDir dir;
    DialogEnvironment environment;
    environment.programDirectory = dir.Path();
    environment.settingsPath = dir.File("Glyphmoor.ini");
    CDictionaryDlg dialog(environment);
    ShowStatus("too early");
    EXPECT_EQ(dialog.StatusText(), "");
    EXPECT_EQ(dialog.StatusLine()->Text(), "This is status text");
}

}  // namespace
}  // namespace quillrush
