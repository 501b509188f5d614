#include "screen/scale_search.h"

#include <algorithm>
#include <cmath>

namespace quillrush {
namespace {

constexpr Rgb kMarkerRgb{255, 151, 1};
// Steps between pixelated candidates: a tenth of a pixel of error at the
// board's far edge, about 520 game pixels from the anchor.
constexpr double kPixelatedStep = 0.0004;

bool IsMarker(const ScreenImage& p, std::int32_t x, std::int32_t y) {
    return x >= 0 && y >= 0 && x < p.width() && y < p.height() && p.PixelFromTop(x, y) == kMarkerRgb;
}

// How much of the marker's colour a pixel holds against `background`, by
// the channel where the two differ most (0 to 1).
double Share(Rgb pixel, Rgb background) {
    const int channels[3][2] = {{pixel.red, background.red}, {pixel.green, background.green},
                                {pixel.blue, background.blue}};
    const int marker[3] = {kMarkerRgb.red, kMarkerRgb.green, kMarkerRgb.blue};
    int best = 0;
    for (int c = 1; c < 3; ++c)
        if (std::abs(marker[c] - channels[c][1]) > std::abs(marker[best] - channels[best][1])) best = c;
    const double span = marker[best] - channels[best][1];
    if (std::abs(span) < 32) return 0;
    return std::clamp((channels[best][0] - channels[best][1]) / span, 0.0, 1.0);
}

// Marker colour along one line through the block, outwards from the pure
// pixels until the background: (sum of shares, centre of the shares).
struct Profile {
    double sum = 0;
    double centre = 0;
    bool blended = false;
};
Profile Measure(const ScreenImage& p, std::int32_t from, std::int32_t to, std::int32_t fixed, bool horizontal,
                std::int32_t reach) {
    auto pixel = [&](std::int32_t i) { return horizontal ? p.PixelFromTop(i, fixed) : p.PixelFromTop(fixed, i); };
    const std::int32_t limit = horizontal ? p.width() : p.height();
    // The background a little beyond the blended edge on each side.
    const std::int32_t before = std::max(0, from - reach - 1);
    const std::int32_t after = std::min(limit - 1, to + reach);
    Profile profile;
    double moment = 0;
    for (std::int32_t i = from; i < to; ++i) {
        profile.sum += 1;
        moment += i + 0.5;
    }
    for (std::int32_t i = from - 1; i > before; --i) {
        const double s = Share(pixel(i), pixel(before));
        if (s <= 0.02) break;
        profile.blended = true;
        profile.sum += s;
        moment += s * (i + 0.5);
    }
    for (std::int32_t i = to; i < after; ++i) {
        const double s = Share(pixel(i), pixel(after));
        if (s <= 0.02) break;
        profile.blended = true;
        profile.sum += s;
        moment += s * (i + 0.5);
    }
    profile.centre = moment / profile.sum;
    return profile;
}

// The anchor positions a pixelated block [first, end) allows at `factor`,
// for a marker `half` game pixels each side of the anchor, as (low, high]:
// the screen pixel whose middle lies in the marker belongs to it.
// Nothing when none fits.
std::optional<std::pair<double, double>> PixelatedRange(std::int32_t first, std::int32_t end, double factor,
                                                        std::int32_t half) {
    // first = ceil(c - half*f - 0.5) and end = ceil(c + half*f - 0.5).
    const double low = std::max(first - 0.5 + half * factor, end - 0.5 - half * factor);
    const double high = std::min(first + 0.5 + half * factor, end + 0.5 - half * factor);
    if (!(low < high)) return std::nullopt;
    return std::pair{low, high};
}

std::optional<double> PixelatedCentre(std::int32_t first, std::int32_t end, double factor, std::int32_t half) {
    const auto range = PixelatedRange(first, end, factor, half);
    if (!range) return std::nullopt;
    return (range->first + range->second) / 2;
}

// Points across a range: its middle and, where it is wider than a few
// tenths of a pixel, a quarter in from each end. At factors near 1 a game
// pixel covers little more than one screen pixel, so the anchor must be
// known that closely for a tile far from it to map back exactly.
std::vector<double> Spread(std::pair<double, double> range) {
    const double mid = (range.first + range.second) / 2, width = range.second - range.first;
    if (width <= 0.4) return {mid};
    return {mid, range.first + width / 4, range.second - width / 4};
}

// A pixel left of the block holds some of the marker's colour mixed with
// what lies beyond: the browser blends the page's pixels.
bool BlendsAround(const ScreenImage& p, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    const std::int32_t y = (top + bottom) / 2;
    if (left < 2 || right >= p.width()) return false;
    const double share = Share(p.PixelFromTop(left - 1, y), p.PixelFromTop(std::max(0, left - 3), y));
    return share > 0.1 && share < 0.9;
}

}  // namespace

bool ExactMarkerAt(const ScreenImage& picture, std::int32_t x, std::int32_t y) {
    return !IsMarker(picture, x + kMarkerWidth, y) && !IsMarker(picture, x, y + kMarkerHeight) &&
           !IsMarker(picture, x - 1, y) && !IsMarker(picture, x, y - 1) &&
           !BlendsAround(picture, x, y, x + kMarkerWidth, y + kMarkerHeight);
}

std::optional<ScaledMarker> FindScaledMarker(const ScreenImage& picture, bool evenExact) {
    if (picture.Empty()) return std::nullopt;
    for (std::int32_t y = 0; y < picture.height(); ++y) {
        for (std::int32_t x = 0; x < picture.width(); ++x) {
            if (!IsMarker(picture, x, y) || IsMarker(picture, x - 1, y) || IsMarker(picture, x, y - 1)) continue;
            std::int32_t right = x, bottom = y;
            while (IsMarker(picture, right, y)) ++right;
            while (IsMarker(picture, x, bottom)) ++bottom;
            const std::int32_t w = right - x, h = bottom - y;
            // A smoothed 1.25 marker keeps about 9 x 6 unmixed pixels; the
            // whole block must be of the colour, not an outline.
            // (Smoothed at 1.1 its unmixed part is smaller than 8 x 6.)
            const bool large = w >= kMarkerWidth && h >= kMarkerHeight - 1 &&
                               (evenExact || !(w == kMarkerWidth && h == kMarkerHeight));
            const bool blurred = w >= kMarkerWidth - 2 && h >= kMarkerHeight - 2 && BlendsAround(picture, x, y, right, bottom);
            if (!large && !blurred) continue;
            bool solid = true;
            for (std::int32_t yy = y; solid && yy < bottom; ++yy)
                for (std::int32_t xx = x; xx < right; ++xx)
                    if (!IsMarker(picture, xx, yy)) {
                        solid = false;
                        break;
                    }
            if (!solid) continue;
            ScaledMarker m;
            m.pure = {x, y, right, bottom};
            const std::int32_t reach = std::max(w, h) / 4 + 2;
            const Profile across = Measure(picture, x, right, y + h / 2, true, reach);
            const Profile down = Measure(picture, y, bottom, x + w / 2, false, reach);
            m.width = across.sum;
            m.height = down.sum;
            m.centreX = across.centre;
            m.centreY = down.centre;
            m.smooth = across.blended || down.blended;
            const double fx = m.width / kMarkerWidth, fy = m.height / kMarkerHeight;
            // Not the marker at all when the two directions disagree; a
            // page drawn smaller than 100 % is not read at all.
            if (std::abs(fx - fy) > 0.35 || fx < kMinPageScale - 0.03 || fx > kMaxPageScale + 0.5) continue;
            return m;
        }
    }
    return std::nullopt;
}

std::vector<PageScale> AnchorVariants(const ScaledMarker& marker, platform::Point origin, const PageScale& scale) {
    if (marker.smooth) return {scale};
    const auto rx = PixelatedRange(marker.pure.left, marker.pure.right, scale.factor, kMarkerWidth / 2);
    const auto ry = PixelatedRange(marker.pure.top, marker.pure.bottom, scale.factor, kMarkerHeight / 2);
    if (!rx || !ry) return {};
    std::vector<PageScale> variants;
    for (const double x : Spread(*rx))
        for (const double y : Spread(*ry)) {
            PageScale v = scale;
            v.x = x + origin.x;
            v.y = y + origin.y;
            variants.push_back(v);
        }
    return variants;
}

std::vector<PageScale> ScaleCandidates(const ScaledMarker& marker, platform::Point origin) {
    std::vector<PageScale> candidates;
    PageScale base;
    base.smooth = marker.smooth;
    base.marker = {marker.pure.left + origin.x, marker.pure.top + origin.y, marker.pure.right + origin.x,
                   marker.pure.bottom + origin.y};
    if (marker.smooth) {
        // Blends measure the size to a fraction of a pixel; both directions
        // count, the longer one more. The whole-letter comparison of a
        // smoothed page forgives the rest.
        const double f = (marker.width + marker.height) / (kMarkerWidth + kMarkerHeight);
        if (f < kMinPageScale - 0.01) return candidates;
        PageScale s = base;
        s.factor = std::max(f, kMinPageScale);
        s.x = marker.centreX + origin.x;
        s.y = marker.centreY + origin.y;
        candidates.push_back(s);
        return candidates;
    }
    const std::int32_t w = marker.pure.width(), h = marker.pure.height();
    const double low = std::max({(w - 1.0) / kMarkerWidth, (h - 1.0) / kMarkerHeight, kMinPageScale});
    const double high = std::min({(w + 1.0) / kMarkerWidth, (h + 1.0) / kMarkerHeight, kMaxPageScale});
    const double middle = (w / double(kMarkerWidth) + h / double(kMarkerHeight)) / 2;
    for (double f = low; f <= high; f += kPixelatedStep) {
        const auto cx = PixelatedCentre(marker.pure.left, marker.pure.right, f, kMarkerWidth / 2);
        const auto cy = PixelatedCentre(marker.pure.top, marker.pure.bottom, f, kMarkerHeight / 2);
        if (!cx || !cy) continue;
        PageScale s = base;
        s.factor = f;
        s.x = *cx + origin.x;
        s.y = *cy + origin.y;
        candidates.push_back(s);
    }
    std::ranges::stable_sort(candidates, [&](const PageScale& a, const PageScale& b) {
        return std::abs(a.factor - middle) < std::abs(b.factor - middle);
    });
    return candidates;
}

}  // namespace quillrush
