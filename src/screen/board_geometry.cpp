#include "screen/board_geometry.h"

namespace quillrush {
namespace {

// Three-row layouts, relative to the anchor: the Easy layout's left edges
// (the regular layout lies 38 pixels further left) and the row tops.
constexpr std::int32_t kEasyLeft[kTileCount] = {-441, -371, -301, -476, -406, -336, -266, -439, -369, -299};
constexpr std::int32_t kRegularShift = -38;
constexpr std::int32_t kRowsTop[kTileCount] = {117, 117, 117, 200, 200, 200, 200, 280, 280, 280};
constexpr std::int32_t kThreeRowTileWidth = 45;
constexpr std::int32_t kThreeRowTileHeight = 40;

// The single row: ten 41 x 37 tiles, 45 apart, shifted by the row position.
constexpr std::int32_t kRowTileWidth = 41;
constexpr std::int32_t kRowPitch = 45;
struct RowShift {
    std::int32_t dx, dy, submitDy;
};
constexpr RowShift RowShiftOf(std::int32_t position) {
    switch (position) {
    case 2:
        return {-136, 134, 254};
    case 3:
        return {10, 274, 400};
    default:
        return {0, 0, 118};
    }
}

}  // namespace

void ComputeBoardGeometry(GameArea& area) {
    if (area.scale.scaled()) {
        // The same board at 100 % around an anchor at (0, 0), then mapped
        // onto the page as the browser draws it.
        GameArea hundred = area;
        hundred.scale = PageScale{};
        hundred.anchor = {0, 0};
        ComputeHundredGeometry(hundred);
        area.tileOffsets = hundred.tileRects;
        for (std::size_t i = 0; i < area.tileRects.size(); ++i)
            area.tileRects[i] = area.scale.WindowRect(hundred.tileRects[i]);
        area.submitPoint = area.scale.PixelAt(hundred.submitPoint.x, hundred.submitPoint.y);
        return;
    }
    const platform::Point a = area.anchor;
    if (a.x == 0) return;
    ComputeHundredGeometry(area);
}

void ComputeHundredGeometry(GameArea& area) {
    const platform::Point a = area.anchor;
    if (area.rowLabel) {
        const RowShift shift = RowShiftOf(area.rowPosition);
        for (int i = 0; i < kTileCount; ++i) {
            const std::int32_t left = a.x + shift.dx - 463 + kRowPitch * i;
            area.tileRects[static_cast<std::size_t>(i)] = {left, a.y + shift.dy + 9, left + kRowTileWidth,
                                                            a.y + shift.dy + 46};
        }
        area.submitPoint = {a.x - 352, a.y + shift.submitDy};
        return;
    }
    const std::int32_t layoutShift = area.easyLabel ? 0 : kRegularShift;
    for (int i = 0; i < kTileCount; ++i) {
        const std::int32_t left = a.x + kEasyLeft[i] + layoutShift;
        const std::int32_t top = a.y + kRowsTop[i];
        area.tileRects[static_cast<std::size_t>(i)] = {left, top, left + kThreeRowTileWidth,
                                                        top + kThreeRowTileHeight};
    }
    area.submitPoint = {a.x - 376, a.y + 373};
}

}  // namespace quillrush
