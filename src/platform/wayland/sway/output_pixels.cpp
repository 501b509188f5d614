#include "platform/wayland/sway/output_pixels.h"

#include <algorithm>
#include <cmath>

namespace platform::wayland::sway {
namespace {

Rect Union(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// A logical offset in an output to its pixel edge, rounded as wlroots does
// (in float, the type it keeps the scale in).
std::int32_t PixelEdge(std::int32_t logical, double scale) {
    return static_cast<std::int32_t>(std::lround(static_cast<float>(logical) * static_cast<float>(scale)));
}

// A length in an output times its scale, in float as wlroots keeps the
// scale, and cut to whole pixels as wlroots 0.15 cuts a copy's box.
float Product(std::int32_t logical, double scale) { return static_cast<float>(logical) * static_cast<float>(scale); }
std::int32_t CutLength(std::int32_t logical, double scale) {
    return static_cast<std::int32_t>(Product(logical, scale));
}

}  // namespace

std::int32_t ScaledLength(std::int32_t length, double scale) { return PixelEdge(length, scale); }

OutputPixels::OutputPixels(std::vector<ScaledOutput> outputs) : outputs_(std::move(outputs)) {
    for (ScaledOutput& o : outputs_)
        if (!(o.scale > 0) || !std::isfinite(o.scale)) o.scale = 1.0;
    // Each output moves right by the growth of the outputs wholly left of
    // it, and down by that of those wholly above it: outputs that do not
    // overlap logically (sway's are side by side or stacked) do not in
    // pixels either.
    for (const ScaledOutput& o : outputs_) {
        std::int32_t shiftX = 0, shiftY = 0;
        for (const ScaledOutput& p : outputs_) {
            if (p.logical.right <= o.logical.left)
                shiftX += std::max(0, ScaledLength(p.logical.width(), p.scale) - p.logical.width());
            if (p.logical.bottom <= o.logical.top)
                shiftY += std::max(0, ScaledLength(p.logical.height(), p.scale) - p.logical.height());
        }
        const std::int32_t left = o.logical.left + shiftX, top = o.logical.top + shiftY;
        placed_.push_back({Rect{left, top, left + ScaledLength(o.logical.width(), o.scale),
                                top + ScaledLength(o.logical.height(), o.scale)}});
    }
}

Rect OutputPixels::PixelBounds() const {
    if (placed_.empty()) return {};
    Rect bounds = placed_.front().pixels;
    for (const Placed& p : placed_) bounds = Union(bounds, p.pixels);
    return bounds;
}

Rect OutputPixels::LogicalBounds() const {
    if (outputs_.empty()) return {};
    Rect bounds = outputs_.front().logical;
    for (const ScaledOutput& o : outputs_) bounds = Union(bounds, o.logical);
    return bounds;
}

const ScaledOutput* OutputPixels::Find(const std::string& output) const {
    for (const ScaledOutput& o : outputs_)
        if (o.name == output) return &o;
    return nullptr;
}

std::optional<Rect> OutputPixels::PixelRect(const std::string& output) const {
    const ScaledOutput* o = Find(output);
    if (!o) return std::nullopt;
    return placed_[IndexOf(o)].pixels;
}

const ScaledOutput* OutputPixels::OutputAtPixel(Point pixel) const {
    for (std::size_t i = 0; i < outputs_.size(); ++i)
        if (placed_[i].pixels.Contains(pixel)) return &outputs_[i];
    return nullptr;
}

bool OutputPixels::OneScale() const {
    return std::all_of(outputs_.begin(), outputs_.end(),
                       [&](const ScaledOutput& o) { return o.scale == outputs_.front().scale; });
}

std::optional<Rect> OutputPixels::ToPixels(const std::string& output, const Rect& logical) const {
    const ScaledOutput* o = Find(output);
    if (!o) return std::nullopt;
    const Rect& at = placed_[IndexOf(o)].pixels;
    const auto x = [&](std::int32_t v) { return at.left + PixelEdge(v - o->logical.left, o->scale); };
    const auto y = [&](std::int32_t v) { return at.top + PixelEdge(v - o->logical.top, o->scale); };
    return Rect{x(logical.left), y(logical.top), x(logical.right), y(logical.bottom)};
}

std::optional<PointerSpot> OutputPixels::PointerSpotFor(Point pixel) const {
    const ScaledOutput* o = OutputAtPixel(pixel);
    if (!o) return std::nullopt;
    const Rect& at = placed_[IndexOf(o)].pixels;
    const Rect bounds = LogicalBounds();
    // The middle of the pixel, in logical coordinates of the whole layout.
    const double lx = o->logical.left - bounds.left + (pixel.x - at.left + 0.5) / o->scale;
    const double ly = o->logical.top - bounds.top + (pixel.y - at.top + 0.5) / o->scale;
    const PointerSpot spot{std::llround(lx * kPointerSteps), std::llround(ly * kPointerSteps)};
    // The way back must land in the same pixel, or the place is not sent.
    const std::optional<Point> back = PixelAt(spot);
    if (!back || *back != pixel) return std::nullopt;
    return spot;
}

std::optional<Point> OutputPixels::PixelAt(PointerSpot spot) const {
    const Rect bounds = LogicalBounds();
    const double lx = bounds.left + static_cast<double>(spot.x) / kPointerSteps;
    const double ly = bounds.top + static_cast<double>(spot.y) / kPointerSteps;
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
        const ScaledOutput& o = outputs_[i];
        if (lx < o.logical.left || lx >= o.logical.right || ly < o.logical.top || ly >= o.logical.bottom) continue;
        const Point pixel{placed_[i].pixels.left + static_cast<std::int32_t>(std::floor((lx - o.logical.left) * o.scale)),
                          placed_[i].pixels.top + static_cast<std::int32_t>(std::floor((ly - o.logical.top) * o.scale))};
        if (!placed_[i].pixels.Contains(pixel)) return std::nullopt;
        return pixel;
    }
    return std::nullopt;
}

std::optional<Point> OutputPixels::LogicalPixelOf(Point pixel) const {
    const std::optional<PointerSpot> spot = PointerSpotFor(pixel);
    if (!spot) return std::nullopt;
    const Rect bounds = LogicalBounds();
    return Point{bounds.left + static_cast<std::int32_t>(spot->x / kPointerSteps),
                 bounds.top + static_cast<std::int32_t>(spot->y / kPointerSteps)};
}

std::optional<OutputPixels::CopyPlan> OutputPixels::PlanCopy(const std::string& output, const Rect& pixels) const {
    const ScaledOutput* o = Find(output);
    if (!o || pixels.empty()) return std::nullopt;
    const Rect& at = placed_[IndexOf(o)].pixels;
    if (pixels.left < at.left || pixels.top < at.top || pixels.right > at.right || pixels.bottom > at.bottom)
        return std::nullopt;
    const double s = o->scale;
    // The nearest edge at or before pixel p that lies on a whole pixel
    // (0 always does).
    const auto low = [&](std::int32_t p, std::int32_t limit) {
        std::int32_t v = std::clamp(static_cast<std::int32_t>(std::floor(p / s)), 0, limit);
        while (v > 0 && (PixelEdge(v, s) > p || Product(v, s) != std::floor(Product(v, s)))) --v;
        return v;
    };
    // The nearest far edge from `start` whose copy reaches pixel p under either rule.
    const auto high = [&](std::int32_t start, std::int32_t p, std::int32_t limit) {
        const std::int32_t first = PixelEdge(start, s);
        const auto reaches = [&](std::int32_t v) {
            return first + std::min(CutLength(v - start, s), PixelEdge(v, s) - first) >= p;
        };
        std::int32_t v = std::clamp(static_cast<std::int32_t>(std::ceil(p / s)), start, limit);
        while (v < limit && !reaches(v)) ++v;
        while (v > start && reaches(v - 1)) --v;
        return v;
    };
    const std::int32_t w = o->logical.width(), h = o->logical.height();
    const Rect local{pixels.left - at.left, pixels.top - at.top, pixels.right - at.left, pixels.bottom - at.top};
    const std::int32_t left = low(local.left, w), top = low(local.top, h);
    const Rect box{left, top, high(left, local.right, w), high(top, local.bottom, h)};
    if (box.empty()) return std::nullopt;
    CopyPlan plan;
    plan.logical = box;
    plan.offset = {local.left - PixelEdge(box.left, s), local.top - PixelEdge(box.top, s)};
    plan.width = PixelEdge(box.right, s) - PixelEdge(box.left, s);
    plan.height = PixelEdge(box.bottom, s) - PixelEdge(box.top, s);
    plan.cutWidth = CutLength(box.width(), s);
    plan.cutHeight = CutLength(box.height(), s);
    if (std::min(plan.width, plan.cutWidth) < plan.offset.x + pixels.width() ||
        std::min(plan.height, plan.cutHeight) < plan.offset.y + pixels.height())
        return std::nullopt;
    return plan;
}

}  // namespace platform::wayland::sway
