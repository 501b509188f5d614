#pragma once
// The straightforward word engine that the benchmarks measure the real one
// against: every word its own std::string, sorted with the shared caseless
// order, and a search that tries to trace each word in turn.

#include <string>
#include <vector>

#include "words/board.h"
#include "words/word_columns.h"

namespace quillrush::baseline {

// Reads the whole file, splits it by the store's word rules and sorts the
// words (equal words keep their file order). Empty when the file cannot be read.
std::vector<std::string> LoadAndSort(const std::string& path);

// Files every word of `words` that can be traced on `tiles` (each tile once,
// touching tiles, case ignored) into `columns`, in the order of `words`.
void Solve(const std::vector<std::string>& words, const TileLetters& tiles, WordColumns& columns);

// The bonus round: words that use every lettered tile once, filed in lower case.
void SolveBonus(const std::vector<std::string>& words, const TileLetters& tiles, WordColumns& columns);

}  // namespace quillrush::baseline
