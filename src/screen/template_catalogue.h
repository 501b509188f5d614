#pragma once
// The pictures the program looks for on the game's screen, and where it
// looks: regions are fixed offsets from the anchor marker's centre.

#include "platform/desktop.h"
#include "screen/template_search.h"

namespace quillrush {

// A region around the anchor (ax, ay): (ax + left, ay + top, ax + right,
// ay + bottom) in window coordinates.
struct AnchorOffsets {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    constexpr platform::Rect Around(platform::Point anchor) const {
        return {anchor.x + left, anchor.y + top, anchor.x + right, anchor.y + bottom};
    }
};

// The anchor marker: an 8 x 6 block of red 255, green 151, blue 1, searched
// in the top-right quarter of the client area.
inline constexpr int kAnchorMarker = 200;

// "Easy": the Easy layout's label.
inline constexpr TemplatePair kEasyLabel{229, 260};
inline constexpr AnchorOffsets kEasyLabelRegion{-60, -37, -25, -17};

// "...ord": the end of the single-row (bonus round) board's label.
inline constexpr TemplatePair kRowLabel{230, 259};
inline constexpr AnchorOffsets kRowLabelRegion{-155, -85, -100, -55};

// The game's buttons, pressed by the play automation.
inline constexpr TemplatePair kPlayAgainButton{227, 258};
inline constexpr AnchorOffsets kPlayAgainRegion{-420, 155, -325, 185};
inline constexpr TemplatePair kOkButton{228, 257};
inline constexpr AnchorOffsets kOkButtonRegion{-404, -15, -354, 24};

}  // namespace quillrush
