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
    const QString text = QStringLiteral("<b>BONUS</b> &amp; <img src=x>");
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
