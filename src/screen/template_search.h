#pragma once
// Exact template search: a template is found only where every one of its
// pixels equals the picture, and the first such place wins. Candidates are
// tried top-down, and within a line from left to right.

#include <cstdint>
#include <optional>

#include "platform/desktop.h"
#include "screen/screen_image.h"

namespace quillrush {

// The desktop's point: a match centre is clicked as it is found.
using Point = ::platform::Point;

// The centre (X + w / 2, Y + h / 2) of the first place (X, Y) where `templ`
// matches `picture`, in picture pixels counted from its top-left corner.
// Nothing when either picture is empty or the template is larger than the
// picture. Pixels are equal when red, green and blue are; 24-bit pictures are
// compared row by row as bytes, paletted ones through their palettes.
std::optional<Point> FindTemplate(const ScreenImage& picture, const ScreenImage& templ);

}  // namespace quillrush
