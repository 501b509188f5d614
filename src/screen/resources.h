#pragma once
// Template and glyph bitmaps carried inside the program, by resource id. The
// build compiles resources/bitmaps/<id>.bmp into the binary, so the core
// reads them without a toolkit and the app can make pixmaps from the same bytes.

#include <optional>
#include <span>

#include "screen/screen_image.h"

namespace quillrush {

// The BMP file of a bitmap resource; empty when there is no such id.
std::span<const unsigned char> EmbeddedBitmap(int id);

// Every id carried, in ascending order.
std::span<const int> EmbeddedBitmapIds();

// The bitmap resource as a picture; nothing when the id is missing or its
// bytes do not read as a BMP file.
std::optional<ScreenImage> LoadTemplate(int id);

}  // namespace quillrush
