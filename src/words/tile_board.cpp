#include "words/tile_board.h"

namespace quillrush {

void ResetLetterArray(TileLetters& letters) { letters.fill(" "); }

void ClearStateArray(TileStates& states) { states.fill(kTileFree); }

TileBoard::TileBoard() { ResetLetterArray(letters_); }

void TileBoard::SetTileStates(const TileStates& states) {
    states_ = states;
    Notify(Change::States);
}

void TileBoard::SetTileLetters(const TileLetters& letters) {
    for (std::size_t i = 0; i < letters_.size(); ++i)
        if (letters_[i] != letters[i]) letters_[i] = letters[i];
    Notify(Change::Letters);
}

void TileBoard::EmptySelectedTile() {
    const auto tile = static_cast<std::size_t>(editTile_);
    letters_[tile].clear();
    states_[tile] = kTileFree;
    Notify(Change::States);
    Notify(Change::Letters);
}

void TileBoard::SelectTileForEntry(int tile) {
    if (tile < 0 || tile >= kTileCount) return;
    editActive_ = true;
    editTile_ = tile;
    editTyped_ = 0;
    EmptySelectedTile();
}

void TileBoard::EndEntry() {
    editActive_ = false;
    editTyped_ = 0;
}

bool TileBoard::TypeCharacter(char upperCase) {
    if (!editActive_ || editTyped_ != 0) return false;
    letters_[static_cast<std::size_t>(editTile_)].push_back(upperCase);
    ++editTyped_;
    Notify(Change::States);
    Notify(Change::Letters);
    return true;
}

void TileBoard::Backspace() {
    if (!editActive_) return;
    const auto tile = static_cast<std::size_t>(editTile_);
    if (letters_[tile].size() == 1) {
        letters_[tile].clear();
        editTyped_ = 0;
    }
    states_[tile] = kTileFree;
    Notify(Change::States);
    Notify(Change::Letters);
}

void TileBoard::SelectNextTile() {
    if (!editActive_) return;
    editTile_ = editTile_ == kTileCount - 1 ? 0 : editTile_ + 1;
    editTyped_ = 0;
    EmptySelectedTile();
}

}  // namespace quillrush
