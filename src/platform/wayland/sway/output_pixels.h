#pragma once
// The desktop in the outputs' own pixels. sway lays windows out in logical
// coordinates and moves its pointer in them, but a screen copy holds the
// output's buffer pixels: logical x scale, with fractional scales (1.25,
// 1.5) giving pixels that straddle logical ones. Quillrush reads pages in
// pixels (a page on an output at scale 2 is simply drawn twice as large),
// so the sway desktop shows everything in pixels and turns a pixel back
// into a logical place only to move its pointer, here, in one place.
//
// Each output keeps its own pixel grid: pixel i of an output shows the
// logical span [i / scale, (i + 1) / scale) of it, as the compositor draws
// it (a logical box (x, w) covers the pixels round(x * scale) to
// round((x + w) * scale); CopyPlan says how copies are cut). Outputs are laid out in pixels in the order
// sway lays them out logically: each one is pushed right (down) by how much
// wider (taller) the outputs fully left of (above) it grew, so no two
// overlap. At scale 1 everywhere pixels and logical coordinates are the same.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace platform::wayland::sway {

struct ScaledOutput {
    std::string name;
    Rect logical;        // in sway's layout
    double scale = 1.0;  // buffer pixels per logical pixel
};

// A place in sway's logical layout, in 1/kPointerSteps logical pixels: the
// virtual pointer's frame. 256 steps are what a Wayland client gets of a
// pointer position (wl_fixed), so the browser sees exactly this place.
inline constexpr std::int64_t kPointerSteps = 256;
struct PointerSpot {
    std::int64_t x = 0;  // steps from the layout's left edge
    std::int64_t y = 0;
};

class OutputPixels {
public:
    OutputPixels() = default;
    explicit OutputPixels(std::vector<ScaledOutput> outputs);

    // Every output's pixels, and the logical layout, as one rectangle each.
    Rect PixelBounds() const;
    Rect LogicalBounds() const;
    // The output's rectangle in desktop pixels; nothing for an unknown name.
    std::optional<Rect> PixelRect(const std::string& output) const;
    const ScaledOutput* Find(const std::string& output) const;
    // The output whose pixels hold the point; nothing in a gap between them.
    const ScaledOutput* OutputAtPixel(Point pixel) const;
    const std::vector<ScaledOutput>& Outputs() const { return outputs_; }
    // All outputs at one scale (then every mapping is plain multiplication).
    bool OneScale() const;

    // A logical rectangle on `output` in desktop pixels: the pixels a copy of
    // it holds. Nothing for an unknown output.
    std::optional<Rect> ToPixels(const std::string& output, const Rect& logical) const;

    // Where the pointer goes to press `pixel`: the middle of that pixel in
    // pointer steps, checked by mapping it back; nothing when the pixel lies
    // on no output or the place found does not land in it again.
    std::optional<PointerSpot> PointerSpotFor(Point pixel) const;
    // The desktop pixel that the pointer at `spot` lies in; nothing off the outputs.
    std::optional<Point> PixelAt(PointerSpot spot) const;
    // The logical pixel holding `pixel`'s middle (for sway's tree, which
    // knows windows to the logical pixel); nothing off the outputs.
    std::optional<Point> LogicalPixelOf(Point pixel) const;

    // The logical box of `output` whose copy covers the pixel rectangle
    // `pixels` (desktop pixels, inside that output), and where `pixels`
    // starts in that copy and how large the copy may be.
    //
    // Compositors turn a box into pixels in one of two ways: wlroots up to
    // 0.15 (sway 1.7) cuts the box's left edge x scale and its width x
    // scale to whole pixels; later ones round the left and right edges. At
    // a left (top) edge that falls on a whole pixel both start at that
    // pixel, and the copy's size says which rule was used: the plan takes
    // only such edges, and a box long enough under either rule.
    struct CopyPlan {
        Rect logical;            // output-local logical coordinates
        Point offset;            // of `pixels` in the copy
        std::int32_t width = 0;  // of the copy where the compositor rounds edges
        std::int32_t height = 0;
        std::int32_t cutWidth = 0;  // and where it cuts the size
        std::int32_t cutHeight = 0;
        // A copy of this size holds the planned pixels where they were planned.
        bool Accepts(std::int32_t copyWidth, std::int32_t copyHeight) const {
            return (copyWidth == width || copyWidth == cutWidth) && (copyHeight == height || copyHeight == cutHeight);
        }
    };
    std::optional<CopyPlan> PlanCopy(const std::string& output, const Rect& pixels) const;

private:
    struct Placed {
        Rect pixels;  // the output in desktop pixels
    };
    std::vector<ScaledOutput> outputs_;
    std::vector<Placed> placed_;  // one per output, same order

    std::size_t IndexOf(const ScaledOutput* output) const { return static_cast<std::size_t>(output - outputs_.data()); }
};

// Pixels of [0, length) logical pixels at `scale` as the compositor counts
// them: round(length x scale).
std::int32_t ScaledLength(std::int32_t length, double scale);

}  // namespace platform::wayland::sway
