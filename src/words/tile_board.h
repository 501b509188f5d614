#pragma once
// The ten letter tiles as the main window shows them: one text and one colour
// state per tile, and the manual-entry state of typing letters into a tile.
// The window paints what this holds whenever the listener says it changed.

#include <array>
#include <functional>
#include <string>

#include "words/board.h"

namespace quillrush {

// Per-tile colour state: 0 free, 1 used by the word being hinted or played.
// Any other value paints nothing.
using TileStates = std::array<int, kTileCount>;

constexpr int kTileFree = 0;
constexpr int kTileUsed = 1;

void ResetLetterArray(TileLetters& letters);  // every tile " "
void ClearStateArray(TileStates& states);     // every tile 0

class TileBoard {
public:
    enum class Change { States, Letters };
    using Listener = std::function<void(Change)>;

    TileBoard();

    void SetListener(Listener listener) { listener_ = std::move(listener); }

    const TileLetters& Letters() const { return letters_; }
    const TileStates& States() const { return states_; }

    // Stores the values and tells the listener. Callers set the states first:
    // a state repaint fills the tile and would cover its letter.
    void SetTileStates(const TileStates& states);
    void SetTileLetters(const TileLetters& letters);

    // Manual entry.
    bool EditActive() const { return editActive_; }
    int EditTile() const { return editTile_; }
    int EditTyped() const { return editTyped_; }

    // Selects `tile` (0 to 9) for typing: it is emptied and freed.
    void SelectTileForEntry(int tile);
    // Ends typing; the tile keeps what it holds.
    void EndEntry();
    // A letter or digit key while a tile is selected. A tile takes one
    // character: returns false (and changes nothing) once one was typed.
    bool TypeCharacter(char upperCase);
    // Empties a tile that holds exactly one character; frees it either way.
    void Backspace();
    // Moves the selection to the next tile (9 wraps to 0) and empties it.
    void SelectNextTile();

private:
    void Notify(Change change) {
        if (listener_) listener_(change);
    }
    void EmptySelectedTile();

    TileLetters letters_;
    TileStates states_{};
    bool editActive_ = false;
    int editTile_ = 0;
    int editTyped_ = 0;
    Listener listener_;
};

}  // namespace quillrush
