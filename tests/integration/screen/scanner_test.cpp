// Reading whole boards from the practice board's fixtures over the
// in-memory desktop: every layout, the acceptance rules, the games count and
// the single row's position.

#include "screen/board_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_window.h"
#include "platform/fake/fake_desktop.h"
#include "screen/board_geometry.h"
#include "status_log.h"

namespace quillrush {
namespace {

using platform::Point;
using platform::Rect;
using platform::WindowId;
using platform::fake::FakeDesktop;
using platform::fake::Frame;

using testing_art::FixturePicture;
using testing_art::kFrame;

TileLetters Letters(const std::string& ten) {
    TileLetters letters;
    for (std::size_t i = 0; i < letters.size(); ++i) letters[i] = i < ten.size() ? std::string(1, ten[i]) : "";
    return letters;
}

std::string Joined(const TileLetters& letters) {
    std::string s;
    for (const std::string& l : letters) s += l.empty() ? "_" : l;
    return s;
}

// The main window's side of the hand-over, as the scan sees it.
struct Board {
    TileLetters letters = Letters("HELLOWORLD");  // a greeting, as at start-up
    std::vector<std::string> calls;               // "clear", "accept ...", "games ..." in order
    std::vector<std::string> gamesTexts;
};

class Scanner : public ::testing::Test {
protected:
    ScanHooks Hooks() {
        return {[this] { return board_.letters; },
                [this] { board_.calls.push_back("clear"); },
                [this](const TileLetters& l) {
                    board_.letters = l;
                    board_.calls.push_back("accept " + Joined(l));
                },
                [this](const std::string& text) {
                    board_.gamesTexts.push_back(text);
                    board_.calls.push_back("games " + text);
                }};
    }
    WindowId Show(const std::string& fixture) {
        if (game_ == platform::kNoWindow) {
            game_ = fake_.AddWindow(testing_art::GameWindow(FixturePicture(fixture), kFrame));
            fake_.SetForeground(game_);
        } else {
            fake_.Window(game_)->picture = FixturePicture(fixture);
        }
        return game_;
    }
    // The regular fixture with `ten` painted on its tiles (a space leaves a tile blank).
    void ShowRegularBoard(const std::string& ten) {
        ScreenImage picture = FixturePicture("regular");
        GameArea area;
        area.anchor = {kFrame.left + testing_art::kFixtureAnchor.x, kFrame.top + testing_art::kFixtureAnchor.y};
        ComputeBoardGeometry(area);
        // Tile 3 of this fixture shows no letter: the game's empty tile.
        const ScreenImage blank = testing_art::Crop(FixturePicture("regular-blank-tile"), area.tileRects[3]);
        for (std::size_t i = 0; i < ten.size() && i < area.tileRects.size(); ++i) {
            const Rect r = area.tileRects[i];
            testing_art::Paste(picture, blank, r.left, r.top);
            ASSERT_TRUE(testing_art::DrawLetter(picture, r, testing_art::kSet1, ten[i]));
        }
        if (game_ == platform::kNoWindow) {
            game_ = fake_.AddWindow(testing_art::GameWindow(std::move(picture), kFrame));
        } else {
            fake_.Window(game_)->picture = std::move(picture);
        }
    }
    std::string Scanned() const { return Joined(scanner_.scannedLetters()); }

    FakeDesktop fake_;
    WindowId game_ = platform::kNoWindow;
    GameLocator locator_{fake_};
    NewLetterFlags play_;
    Board board_;
    BoardScanner scanner_{locator_, play_, Hooks()};
    testing_status::StatusLog status_;
};

struct LayoutCase {
    const char* fixture;
    BoardLayout layout;
    int scansNeeded;  // the single row is looked for at positions 1, 2, 3 in turn
    const char* letters;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.fixture; }

class Layouts : public Scanner, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layouts, EveryFixtureReadsAsItsLetters) {
    Show(GetParam().fixture);
    ASSERT_EQ(ScanForSolve(scanner_), ScanOutcome::NewLetters);
    // The row layout starts reading at position 1; each scan that reads
    // nothing there tries the next position.
    for (int scan = 1; scan < GetParam().scansNeeded; ++scan) {
        EXPECT_EQ(Scanned(), "\"\"\"\"\"\"\"\"\"\"") << scan;
        EXPECT_EQ(locator_.area().rowPosition, scan + 1);
        ASSERT_TRUE(scanner_.ScanBoard());
    }
    EXPECT_EQ(LayoutOf(locator_.area()), GetParam().layout);
    EXPECT_EQ(Scanned(), GetParam().letters);
    EXPECT_FALSE(scanner_.lettersUnreadable());
    EXPECT_EQ(board_.letters, scanner_.scannedLetters());
    // Tile centres were recorded for every tile read.
    for (int i = 0; i < kTileCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (GetParam().layout == BoardLayout::Easy && (i == 2 || i == 6 || i == 9)) {
            EXPECT_EQ(locator_.area().tileCentres[k], Point{}) << i;
        } else {
            EXPECT_EQ(locator_.area().tileCentres[k], TileCentre(locator_.area().tileRects[k])) << i;
        }
    }
    // The same board again is no change.
    ASSERT_TRUE(scanner_.ScanBoard());
    EXPECT_FALSE(scanner_.lettersChanged());
    EXPECT_EQ(Scanned(), GetParam().letters);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Layouts,
                         ::testing::Values(LayoutCase{"regular", BoardLayout::Regular, 1, "QUICKVYNGT"},
                                           LayoutCase{"ok", BoardLayout::Regular, 1, "PDARESIUVO"},
                                           LayoutCase{"easy", BoardLayout::Easy, 1, "JO FUL AC "},
                                           LayoutCase{"row1", BoardLayout::Row, 1, "ABCDEFGHIJ"},
                                           LayoutCase{"row2", BoardLayout::Row, 2, "KLMNOPQRS\""},
                                           LayoutCase{"row3", BoardLayout::Row, 3, "TUVWXYZ\"\"\""}),
                         [](const auto& info) { return std::string(info.param.fixture); });

TEST_F(Scanner, EIsNeverReadAsB) {
    ShowRegularBoard("EBEBEBEBEB");
    ASSERT_TRUE(scanner_.ScanBoard());
    ASSERT_TRUE(scanner_.ScanBoard());
    EXPECT_EQ(Scanned(), "EBEBEBEBEB");
    ShowRegularBoard("EEEEEEEEEE");
    ASSERT_TRUE(scanner_.ScanBoard());
    EXPECT_EQ(Scanned(), "EEEEEEEEEE");
}

TEST_F(Scanner, FirstAcceptedBoardIsGameOneAndRaisesTheNewLetterFlags) {
    play_.newLettersForPlay = false;
    Show("regular");
    ASSERT_TRUE(scanner_.ScanBoard());
    EXPECT_TRUE(scanner_.lettersChanged());
    EXPECT_EQ(board_.calls, (std::vector<std::string>{"clear", "accept QUICKVYNGT", "games 1 games"}));
    EXPECT_EQ(scanner_.gamesCounter(), 1);
    EXPECT_EQ(scanner_.previousLetters(), Letters("QUICKVYNGT"));
    EXPECT_TRUE(play_.newLettersForPlay);
    EXPECT_TRUE(play_.newLettersForSolve);
    EXPECT_TRUE(play_.newLettersForHint);
}

TEST_F(Scanner, AnUnreadTileBlocksTheWholeBoard) {
    Show("regular");
    ASSERT_TRUE(scanner_.ScanBoard());
    board_.calls.clear();
    play_ = NewLetterFlags{false, false, false};

    Show("regular-blank-tile");
    ASSERT_TRUE(scanner_.ScanBoard());
    EXPECT_EQ(Scanned(), "CAT DOGBIR");
    EXPECT_TRUE(scanner_.lettersUnreadable());
    EXPECT_TRUE(scanner_.lettersChanged());
    EXPECT_EQ(board_.calls, std::vector<std::string>{"clear"});  // states freed, nothing handed over
    EXPECT_EQ(board_.letters, Letters("QUICKVYNGT"));
    EXPECT_EQ(scanner_.previousLetters(), Letters("QUICKVYNGT"));
    EXPECT_EQ(scanner_.gamesCounter(), 1);
    EXPECT_FALSE(play_.newLettersForPlay || play_.newLettersForSolve || play_.newLettersForHint);
    // The centres of every tile, the unread one too, were recorded.
    EXPECT_EQ(locator_.area().tileCentres[3], TileCentre(locator_.area().tileRects[3]));
    EXPECT_EQ(ScanForSolve(scanner_), ScanOutcome::Unreadable);
}

TEST_F(Scanner, AReshuffleIsAChangeButNotANewGame) {
    ShowRegularBoard("QUICKVYNGT");
    ASSERT_TRUE(scanner_.ScanBoard());
    ASSERT_EQ(scanner_.gamesCounter(), 1);
    ShowRegularBoard("TGNYVKCIUQ");
    ASSERT_TRUE(scanner_.ScanBoard());
    EXPECT_TRUE(scanner_.lettersChanged());
    EXPECT_EQ(board_.letters, Letters("TGNYVKCIUQ"));
    EXPECT_EQ(scanner_.gamesCounter(), 1);
    EXPECT_EQ(board_.gamesTexts, std::vector<std::string>{"1 games"});
    // One letter not on the last board makes a new game.
    ShowRegularBoard("TGNYVKCIUZ");
    ASSERT_TRUE(scanner_.ScanBoard());
    EXPECT_EQ(scanner_.gamesCounter(), 2);
    EXPECT_EQ(board_.gamesTexts, (std::vector<std::string>{"1 games", "2 games"}));
}

TEST_F(Scanner, LettersTypedByHandCountAsAChangeAndAreOverwritten) {
    Show("regular");
    ASSERT_TRUE(scanner_.ScanBoard());
    board_.letters[4] = "Z";  // typed into tile 4
    board_.calls.clear();
    ASSERT_TRUE(scanner_.ScanBoard());
    EXPECT_TRUE(scanner_.lettersChanged());
    EXPECT_EQ(board_.letters, Letters("QUICKVYNGT"));
    EXPECT_EQ(board_.calls, (std::vector<std::string>{"clear", "accept QUICKVYNGT"}));  // not a new game
    EXPECT_EQ(scanner_.gamesCounter(), 1);
}

TEST_F(Scanner, EasyLayoutNeverReadsTilesTwoSixAndNine) {
    Show("easy");
    ASSERT_TRUE(scanner_.ScanBoard());
    EXPECT_EQ(Scanned(), "JO FUL AC ");
    EXPECT_FALSE(scanner_.lettersUnreadable());
    EXPECT_EQ(scanner_.gamesCounter(), 1);
    EXPECT_EQ(board_.letters, Letters("JO FUL AC "));
}

TEST_F(Scanner, RowLayoutIsAcceptedButNeverCountedAsAGame) {
    Show("row1");
    ASSERT_TRUE(locator_.LocateGameArea());  // as Scan+Solve does: the scan's own locate then tests the row label
    ASSERT_TRUE(scanner_.ScanBoard());
    EXPECT_EQ(board_.letters, Letters("ABCDEFGHIJ"));
    EXPECT_TRUE(play_.newLettersForSolve);
    EXPECT_EQ(scanner_.gamesCounter(), 0);
    EXPECT_TRUE(board_.gamesTexts.empty());
    // The bonus row moves to position 3: one empty scan, then the letters.
    Show("row3");
    ASSERT_TRUE(scanner_.ScanBoard());
    EXPECT_EQ(locator_.area().rowPosition, 2);
    ASSERT_TRUE(scanner_.ScanBoard());
    EXPECT_EQ(locator_.area().rowPosition, 3);
    ASSERT_TRUE(scanner_.ScanBoard());
    EXPECT_EQ(board_.letters, Letters("TUVWXYZ\"\"\""));
    EXPECT_EQ(scanner_.gamesCounter(), 0);
    EXPECT_TRUE(board_.gamesTexts.empty());
}

TEST_F(Scanner, RowPositionWrapsFromThreeToOneAndStaysWhereALetterIsRead) {
    Show("row1");
    ASSERT_TRUE(locator_.LocateGameArea());
    locator_.area().rowPosition = 3;
    ASSERT_TRUE(scanner_.ScanBoard());  // position 3 of this board is empty
    EXPECT_EQ(Scanned(), "\"\"\"\"\"\"\"\"\"\"");
    EXPECT_FALSE(scanner_.lettersUnreadable());  // an empty place is no unread tile
    EXPECT_EQ(locator_.area().rowPosition, 1);
    ASSERT_TRUE(scanner_.ScanBoard());
    EXPECT_EQ(Scanned(), "ABCDEFGHIJ");
    EXPECT_EQ(locator_.area().rowPosition, 1);
    ASSERT_TRUE(scanner_.ScanBoard());
    EXPECT_EQ(locator_.area().rowPosition, 1);
}

TEST_F(Scanner, NoGameMeansNoScanAndNothingHandedOver) {
    EXPECT_FALSE(scanner_.ScanBoard());
    EXPECT_FALSE(scanner_.lettersChanged());
    EXPECT_FALSE(scanner_.lettersUnreadable());
    EXPECT_TRUE(board_.calls.empty());
    EXPECT_EQ(status_.last(), "Game Window not found");
    EXPECT_EQ(ScanForSolve(scanner_), ScanOutcome::NotLocated);
    EXPECT_EQ(status_.last(), "Game Window not found");
}

TEST_F(Scanner, ScanForSolveSaysWhatCameOfTheScan) {
    Show("regular");
    EXPECT_EQ(ScanForSolve(scanner_), ScanOutcome::NewLetters);
    EXPECT_EQ(ScanForSolve(scanner_), ScanOutcome::Unchanged);
    Show("regular-blank-tile");
    EXPECT_EQ(ScanForSolve(scanner_), ScanOutcome::Unreadable);
    Show("row1");
    EXPECT_EQ(ScanForSolve(scanner_), ScanOutcome::NewLetters);
    EXPECT_TRUE(locator_.area().rowLabel);  // a bonus round
}

TEST_F(Scanner, GameLostBetweenLocatingAndScanningFailsToDetectLetters) {
    // Wherever the window vanishes, the outcome is one of the defined ones;
    // somewhere it vanishes right after the Scan+Solve locate.
    std::vector<ScanOutcome> seen;
    for (int calls = 0; calls < 40; ++calls) {
        FakeDesktop fake;
        GameLocator locator(fake);
        NewLetterFlags play;
        BoardScanner scanner(locator, play, {});
        const WindowId game = fake.AddWindow(testing_art::GameWindow(FixturePicture("regular"), kFrame));
        ASSERT_TRUE(locator.LocateGameArea());
        fake.VanishAfterCalls(game, calls);
        status_.clear();
        const ScanOutcome outcome = ScanForSolve(scanner);
        seen.push_back(outcome);
        if (outcome == ScanOutcome::ScanFailed) {
            EXPECT_EQ(status_.last(), "Failed to detect letters");
        }
        if (outcome == ScanOutcome::NotLocated) {
            EXPECT_EQ(status_.last(), "Game Window not found");
        }
    }
    EXPECT_NE(std::ranges::find(seen, ScanOutcome::NotLocated), seen.end());
    EXPECT_NE(std::ranges::find(seen, ScanOutcome::ScanFailed), seen.end());
    EXPECT_NE(std::ranges::find(seen, ScanOutcome::Unreadable), seen.end());  // lost while reading tiles
    EXPECT_EQ(seen.back(), ScanOutcome::NewLetters);
}

}  // namespace
}  // namespace quillrush
