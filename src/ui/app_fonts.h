#pragma once
// Fonts by cell height. The layout names fonts by their cell height in
// pixels (ascent plus descent, leading included); the pixel size of a Qt font
// is the em size, which is smaller, so the size is chosen to match.

#include <QFont>

namespace quillrush {

// The free sans-serif face that stands in for the dialog fonts.
inline constexpr const char* kSansFamily = "Liberation Sans";

// The largest pixel size of `family` whose line height does not exceed
// `cellHeight` pixels, at `weight`.
QFont CellHeightFont(const char* family, int cellHeight, QFont::Weight weight);

// The dialog's own font (8 points at 96 dpi: 13-pixel cells).
QFont DialogFont();
// The tile letters: 23-pixel cells, heavy.
QFont LetterFont();
// The games counter: 15-pixel cells, heavy.
QFont BoxFont();
// The status line text.
QFont StatusFont();

}  // namespace quillrush
