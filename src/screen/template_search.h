#pragma once
// Exact template search: a template is found only where every one of its
// pixels equals the picture, and the first such place wins. Candidates are
// tried top-down, and within a line from left to right. Around the matcher:
// searches in a fresh capture of a window rectangle, of a part of the client
// area, or in a picture already at hand, each loading its template by id.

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

// Template `templateId` in a capture of `rect` (window coordinates); the
// centre comes back in window coordinates. Nothing when the template is not
// carried, the capture fails or the template is not there.
std::optional<Point> FindTemplateInWindow(platform::Desktop& desktop, platform::WindowId window, int templateId,
                                          const platform::Rect& rect);

// Which part of the client area a search covers. Halves are rounded down,
// so the right and bottom quarters take the odd pixel.
enum class ClientPart { Whole = 0, TopLeft = 1, TopRight = 2, BottomLeft = 3, BottomRight = 4 };

// The part of a client rectangle (0, 0, w, h), in client coordinates.
platform::Rect ClientPartRect(const platform::Rect& client, ClientPart part);

// Template `templateId` in a part of the client area; the centre comes back
// in window coordinates.
std::optional<Point> FindTemplateInClientPart(platform::Desktop& desktop, platform::WindowId window, int templateId,
                                              ClientPart part);

// Template `templateId` in `picture`; the centre in the picture's pixels.
std::optional<Point> FindTemplateInBitmap(const ScreenImage& picture, int templateId);

// A label known by two pictures: the primary, and a smaller alternate
// showing part of it, tried only where the primary is not found. 0: none.
struct TemplatePair {
    int primary = 0;
    int alternate = 0;
};

// The pair in a capture of `rect`: the centre of whichever was found, in
// window coordinates.
std::optional<Point> FindTemplatePairInWindow(platform::Desktop& desktop, platform::WindowId window,
                                              TemplatePair pair, const platform::Rect& rect);

}  // namespace quillrush
