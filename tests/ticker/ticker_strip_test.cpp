// The strip over the status line, on the offscreen platform. Time is the
// test's: an injected clock for the entries, rebuilds and repaints by hand.

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ticker/ticker_strip.h"

namespace quillrush {
namespace {

std::tm LocalTime(std::time_t t) {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

// Far wider than the strip in any font.
const std::string kLongText =
    "Quillrush 4.4 is out with faster scans and a larger dictionary; the weekend tournament starts "
    "Saturday at 8 PM in the Lumo lobby.";

class TickerStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.resize(268, 400);
        status_ = new QWidget(&window_);
        status_->setGeometry(0, 350, 268, 32);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    TickerEntry Entry(const std::string& text, int seconds, std::time_t start, std::time_t end) const {
        return TickerEntry{LocalTime(start), LocalTime(end), seconds, "ALL", text};
    }
    // Current from an hour ago for a day.
    TickerEntry Entry(const std::string& text, int seconds) const {
        return Entry(text, seconds, now_ - 3600, now_ + 86400);
    }

    // The strip belongs to the window, like the ticker's.
    QPointer<TickerStrip> MakeStrip(std::vector<TickerEntry> entries) {
        TickerStripConfig config;
        config.entries = std::move(entries);
        config.audienceKeys = {"ALL"};
        config.clock = [this] { return now_; };
        config.runTimers = false;
        return new TickerStrip(*status_, std::move(config));
    }

    // The topmost shown sibling over the status line's centre. (childAt skips
    // the strip, which lets clicks through.)
    QWidget* TopWidgetOverStatus() const {
        const QPoint centre = status_->geometry().center();
        const QObjectList& siblings = window_.children();
        for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
            auto* widget = qobject_cast<QWidget*>(*it);
            if (widget && !widget->isHidden() && widget->geometry().contains(centre)) return widget;
        }
        return nullptr;
    }

    std::time_t now_ = 1781520000;  // mid-June 2026
    QWidget window_;
    QWidget* status_ = nullptr;
};

TEST_F(TickerStripTest, LiesExactlyOverTheStatusLineAndFollowsIt) {
    const QPointer<TickerStrip> strip = MakeStrip({Entry("News", 60)});
    EXPECT_EQ(strip->geometry(), status_->geometry());
    EXPECT_EQ(TopWidgetOverStatus(), strip.data());

    status_->setGeometry(0, 90, 268, 32);  // the window collapsed
    EXPECT_EQ(strip->geometry(), status_->geometry());
    status_->raise();
    EXPECT_EQ(TopWidgetOverStatus(), strip.data());
}

TEST_F(TickerStripTest, ATextThatFitsStandsStill) {
    const QPointer<TickerStrip> strip = MakeStrip({Entry("News", 60)});
    ASSERT_EQ(strip->FitCount(), strip->Length());
    for (int i = 0; i < 3; ++i) {
        strip->repaint();
        EXPECT_EQ(strip->ShownText(), QStringLiteral("News"));
        EXPECT_EQ(strip->ScrollPosition(), 0);
    }
}

TEST_F(TickerStripTest, ScrollsOneCharacterPerRepaintAndWrapsWithDots) {
    const QPointer<TickerStrip> strip = MakeStrip({Entry(kLongText, 60)});
    const QString text = QString::fromStdString(kLongText);
    const int length = strip->Length();
    const int fit = strip->FitCount();
    ASSERT_EQ(length, text.size());
    ASSERT_GT(fit, 1);
    ASSERT_LT(fit, length);

    strip->repaint();
    EXPECT_EQ(strip->ShownText(), text);
    EXPECT_EQ(strip->ScrollPosition(), 1);
    strip->repaint();
    EXPECT_EQ(strip->ShownText(), text.mid(1));

    // From the first position whose rest is shorter than the strip holds,
    // " ... " and the text's beginning follow the rest without a gap.
    for (int k = 2; k < length; ++k) {
        strip->repaint();
        const QString rest = text.mid(k);
        const QString expected = length - k < fit ? rest + QStringLiteral(" ... ") + text : rest;
        ASSERT_EQ(strip->ShownText(), expected) << "after " << k << " repaints";
    }
    EXPECT_EQ(strip->ShownText(), text.right(1) + QStringLiteral(" ... ") + text);

    strip->repaint();  // the whole text has gone by: from the start again
    EXPECT_EQ(strip->ShownText(), text);
    EXPECT_EQ(strip->ScrollPosition(), 1);
}

TEST_F(TickerStripTest, RestartsFromTheFirstCharacterWhenTheTextShrinksBelowThePosition) {
    const std::string extra = "Extra: doubled points for seven-letter words this weekend only";
    const QPointer<TickerStrip> strip = MakeStrip({Entry(kLongText, 60), Entry(extra, 2)});
    const int longLength = static_cast<int>(kLongText.size());
    ASSERT_EQ(strip->Text(), QString::fromStdString(kLongText + " ... " + extra));
    for (int i = 0; i < strip->Length() && strip->ScrollPosition() <= longLength + 3; ++i) strip->repaint();
    ASSERT_GT(strip->ScrollPosition(), longLength + 3);

    strip->Rebuild();  // n = 0
    strip->Rebuild();  // n = 1
    EXPECT_EQ(strip->Text(), QString::fromStdString(kLongText + " ... " + extra));
    strip->Rebuild();  // n = 2: the second entry's seconds are over
    ASSERT_EQ(strip->Text(), QString::fromStdString(kLongText));
    ASSERT_GT(strip->ScrollPosition(), strip->Length());

    strip->repaint();
    EXPECT_EQ(strip->ShownText(), QString::fromStdString(kLongText));
    EXPECT_EQ(strip->ScrollPosition(), 1);
}

TEST_F(TickerStripTest, GoesAwayAtTheRebuildWhereTheLastEntryHasRunItsSeconds) {
    const QPointer<TickerStrip> strip = MakeStrip({Entry("News", 2)});
    QSignalSpy finished(strip.data(), &TickerStrip::Finished);
    EXPECT_FALSE(strip->isHidden());
    strip->Rebuild();
    strip->Rebuild();
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(TopWidgetOverStatus(), strip.data());

    strip->Rebuild();  // n = 2
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(strip->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(strip.isNull());
    EXPECT_EQ(TopWidgetOverStatus(), status_);  // the status line shows again
}

TEST_F(TickerStripTest, GoesAwayWhenTheClockPassesTheLastEntrysEnd) {
    const QPointer<TickerStrip> strip = MakeStrip({Entry("News", 600, now_ - 60, now_ + 10)});
    QSignalSpy finished(strip.data(), &TickerStrip::Finished);
    strip->Rebuild();
    EXPECT_EQ(finished.count(), 0);
    now_ += 11;
    strip->Rebuild();
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(TickerStripTest, StaysHiddenForGoodWhenNothingIsCurrentAtTheStart) {
    const QPointer<TickerStrip> strip = MakeStrip({Entry("Later", 2, now_ + 5, now_ + 3600)});
    QSignalSpy finished(strip.data(), &TickerStrip::Finished);
    EXPECT_TRUE(strip->isHidden());
    EXPECT_EQ(strip->Text(), QString());

    now_ += 10;  // the entry is current now, but only the start shows the strip
    strip->Rebuild();
    EXPECT_EQ(strip->Text(), QStringLiteral("Later"));
    EXPECT_TRUE(strip->isHidden());
    strip->Rebuild();
    EXPECT_EQ(finished.count(), 0);
    strip->Rebuild();  // n = 2
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(TickerStripTest, DrawsMarkupAsPlainText) {
    // As markup this draws nothing; as plain text its characters show in white.
    const QPointer<TickerStrip> strip = MakeStrip({Entry("<b></b>", 60)});
    const QImage image = strip->grab().toImage();
    bool textDrawn = false;
    for (int y = 0; y < image.height() && !textDrawn; ++y)
        for (int x = 0; x < image.width() && !textDrawn; ++x) textDrawn = qGreen(image.pixel(x, y)) > 128;
    EXPECT_TRUE(textDrawn);
    EXPECT_EQ(qRed(image.pixel(image.width() - 1, 0)), 255);  // the red strip behind it
}

TEST_F(TickerStripTest, ScrollsByWholeCharacters) {
    // A character outside the basic plane is two UTF-16 units; it never splits.
    const std::string bold = "\xF0\x9D\x90\x80";  // MATHEMATICAL BOLD CAPITAL A
    std::string text;
    for (int i = 0; i < 60; ++i) text += bold + " ";
    const QPointer<TickerStrip> strip = MakeStrip({Entry(text, 60)});
    ASSERT_EQ(strip->Length(), 120);
    ASSERT_LT(strip->FitCount(), strip->Length());
    for (int i = 0; i < 3; ++i) strip->repaint();
    EXPECT_EQ(strip->ShownText(), QString::fromStdString(text).mid(3));  // from the second bold A
    EXPECT_TRUE(strip->ShownText().startsWith(QString::fromStdString(bold)));
}

TEST_F(TickerStripTest, ReadsBytesThatAreNotUtf8AsLatin1) {
    const QPointer<TickerStrip> strip = MakeStrip({Entry("Caf\xE9 Runeblitz", 60)});
    EXPECT_EQ(strip->Text(), QStringLiteral("Caf\u00E9 Runeblitz"));
}

// A one-line strip shows the start of an over-long text, whole characters
// only, and scrolls and wraps it like any other.
TEST_F(TickerStripTest, AnOverLongTextIsCutToItsStart) {
    std::string accented = "e";
    for (int i = 0; i < 20; ++i) accented += "\xCC\x81";  // COMBINING ACUTE ACCENT
    struct Case {
        const char* name;
        std::string unit;  // repeated up to a megabyte
        int unitCharacters;
    };
    const Case cases[] = {
        {"plain letters", "abcdefghij", 10},
        {"letters outside the basic plane", "\xF0\x9D\x90\x80 ", 2},
        {"letters with many marks", accented, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        while (text.size() < (1u << 20)) text += c.unit;
        const QPointer<TickerStrip> strip = MakeStrip({Entry(text, 60)});
        const QString unit = QString::fromStdString(c.unit);
        ASSERT_LE(strip->Length(), TickerStrip::kMaxCharacters);
        // The start of the text, cut between characters.
        EXPECT_TRUE(QString::fromStdString(text).startsWith(strip->Text()));
        EXPECT_EQ(strip->Text().size() % unit.size(), 0) << strip->Text().size();
        EXPECT_EQ(strip->Length(), strip->Text().size() / unit.size() * c.unitCharacters);
        // Ordinary text shows its first thousand characters; a character of
        // twenty marks counts as one, and fewer of them are looked at.
        if (c.unitCharacters > 1) {
            EXPECT_EQ(strip->Length(), TickerStrip::kMaxCharacters);
        } else {
            EXPECT_GT(strip->Length(), 100);
        }
        // It scrolls through to its end and wraps to its start.
        ASSERT_LT(strip->FitCount(), strip->Length());
        const int length = strip->Length();
        for (int i = 0; i < length; ++i) strip->repaint();
        EXPECT_TRUE(strip->ShownText().endsWith(QStringLiteral(" ... ") + strip->Text()));
        strip->repaint();
        EXPECT_EQ(strip->ShownText(), strip->Text());
        delete strip.data();
    }
}

}  // namespace
}  // namespace quillrush
