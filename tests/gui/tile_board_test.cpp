// The tile board and its manual-entry state, without a window.

#include <gtest/gtest.h>

#include "words/tile_board.h"

namespace quillrush {
namespace {

TileLetters Greeting() { return {"G", "L", "Y", "P", "H", "M", "O", "O", "R", "!"}; }

TEST(TileBoard, StartsBlankAndFree) {
    TileBoard board;
    EXPECT_EQ(board.Letters(), (TileLetters{" ", " ", " ", " ", " ", " ", " ", " ", " ", " "}));
    EXPECT_EQ(board.States(), TileStates{});
    EXPECT_FALSE(board.EditActive());
}

TEST(TileBoard, SettersStoreAndTellTheListener) {
    TileBoard board;
    std::vector<TileBoard::Change> changes;
    board.SetListener([&](TileBoard::Change c) { changes.push_back(c); });
    TileStates states{};
    states[3] = kTileUsed;
    board.SetTileStates(states);
    board.SetTileLetters(Greeting());
    EXPECT_EQ(board.States(), states);
    EXPECT_EQ(board.Letters(), Greeting());
    EXPECT_EQ(changes, (std::vector<TileBoard::Change>{TileBoard::Change::States, TileBoard::Change::Letters}));
}

TEST(TileBoard, ResetAndClearHelpers) {
    TileLetters letters = Greeting();
    TileStates states{1, 1, 0, 5, 1, 0, 0, 1, 1, 1};
    ResetLetterArray(letters);
    ClearStateArray(states);
    EXPECT_EQ(letters, (TileLetters{" ", " ", " ", " ", " ", " ", " ", " ", " ", " "}));
    EXPECT_EQ(states, TileStates{});
}

TEST(TileBoard, ManualEntrySequences) {
    enum Op { Select, Type, Back, Next, End };
    struct Step {
        Op op;
        int arg;
        int tile;            // EditTile afterwards
        const char* letter;  // that tile's letter afterwards
        int typed;
        bool active;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"select empties and frees",
         {{Select, 5, 5, "", 0, true}}},
        {"one character per tile",
         {{Select, 0, 0, "", 0, true}, {Type, 'A', 0, "A", 1, true}, {Type, 'B', 0, "A", 1, true}}},
        {"backspace empties one character",
         {{Select, 1, 1, "", 0, true}, {Type, '4', 1, "4", 1, true}, {Back, 0, 1, "", 0, true},
          {Back, 0, 1, "", 0, true}, {Type, 'Z', 1, "Z", 1, true}}},
        {"tab wraps and empties",
         {{Select, 9, 9, "", 0, true}, {Type, 'Q', 9, "Q", 1, true}, {Next, 0, 0, "", 0, true},
          {Type, 'W', 0, "W", 1, true}}},
        {"end keeps the letter",
         {{Select, 2, 2, "", 0, true}, {Type, 'K', 2, "K", 1, true}, {End, 0, 2, "K", 0, false},
          {Type, 'J', 2, "K", 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileBoard board;
        board.SetTileLetters(Greeting());
        TileStates used{};
        used.fill(kTileUsed);
        board.SetTileStates(used);
        for (const Step& s : c.steps) {
            switch (s.op) {
            case Select: board.SelectTileForEntry(s.arg); break;
            case Type: board.TypeCharacter(static_cast<char>(s.arg)); break;
            case Back: board.Backspace(); break;
            case Next: board.SelectNextTile(); break;
            case End: board.EndEntry(); break;
            }
            EXPECT_EQ(board.EditTile(), s.tile);
            EXPECT_EQ(board.Letters()[static_cast<std::size_t>(s.tile)], s.letter);
            EXPECT_EQ(board.EditTyped(), s.typed);
            EXPECT_EQ(board.EditActive(), s.active);
            if (s.active) {
                EXPECT_EQ(board.States()[static_cast<std::size_t>(s.tile)], kTileFree);
            }
        }
    }
}

TEST(TileBoard, BackspaceLeavesATextOfTwoCharacters) {
    TileBoard board;
    TileLetters letters = Greeting();
    letters[4] = "QU";
    board.SetTileLetters(letters);
    board.SelectTileForEntry(3);
    board.SelectNextTile();  // empties tile 4
    EXPECT_EQ(board.Letters()[4], "");
    board.SetTileLetters(letters);  // a reader writes "QU" meanwhile
    board.Backspace();
    EXPECT_EQ(board.Letters()[4], "QU");
}

TEST(TileBoard, SelectingOutsideTheBoardIsIgnored) {
    TileBoard board;
    board.SelectTileForEntry(10);
    board.SelectTileForEntry(-1);
    EXPECT_FALSE(board.EditActive());
}

}  // namespace
}  // namespace quillrush
