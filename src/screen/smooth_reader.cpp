#include "screen/smooth_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "screen/letter_drawings.h"
#include "screen/letter_reader.h"

namespace quillrush {
namespace {

double Distance(Rgb a, Rgb b) {
    const double dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

Rgb RgbOf(Colour c) {
    return {static_cast<std::uint8_t>(RedOf(c)), static_cast<std::uint8_t>(GreenOf(c)),
            static_cast<std::uint8_t>(BlueOf(c))};
}

// Top line first, with a margin of zeros around the tile so that a letter's
// drawing laid anywhere over it needs no test of its bounds.
struct KeyWeights {
    static constexpr std::int32_t kMargin = 48;
    std::int32_t w = 0, h = 0, stride = 0;
    std::vector<float> weights;
    double total = 0;
    const float* Row(std::int32_t y) const {
        return weights.data() + static_cast<std::ptrdiff_t>(y + kMargin) * stride + kMargin;
    }
    float* Row(std::int32_t y) { return weights.data() + static_cast<std::ptrdiff_t>(y + kMargin) * stride + kMargin; }
    float at(std::int32_t x, std::int32_t y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0.0F;
        return Row(y)[x];
    }
};

// How much of the key colour each pixel holds, judged against the tile's own
// background (its top-left inner corner, away from the edge line): a blend
// of the two lies between them.
KeyWeights WeighTile(const ScreenImage& tile, Colour key) {
    KeyWeights k;
    k.w = tile.width();
    k.h = tile.height();
    k.stride = k.w + 2 * KeyWeights::kMargin;
    k.weights.assign(static_cast<std::size_t>(k.stride) * static_cast<std::size_t>(k.h + 2 * KeyWeights::kMargin), 0.0F);
    const Rgb keyRgb = RgbOf(key);
    const Rgb background = tile.PixelColor(std::min(3, k.w - 1), std::max(0, k.h - 1 - 3));
    const double span = Distance(background, keyRgb);
    if (span < 48) return k;  // no contrast to judge by: nothing reads
    for (std::int32_t y = 0; y < k.h; ++y) {
        float* row = k.Row(y);
        for (std::int32_t x = 0; x < k.w; ++x) {
            const double share = 1.0 - Distance(tile.PixelColor(x, k.h - 1 - y), keyRgb) / span;
            const float v = static_cast<float>(std::clamp(share, 0.0, 1.0));
            row[x] = v;
            k.total += v;
        }
    }
    return k;
}

using InkPixel = std::pair<std::int32_t, std::int32_t>;

struct Ink {
    std::vector<InkPixel> pixels;  // x, y from the drawing's top-left
    int edges = 0;                 // neighbouring pairs of ink and no ink
    std::int32_t width = 0, height = 0;
};

// The letter pixels and the outline of each drawing, found once.
const Ink& InkOf(int set, char letter) {
    static const std::array<std::array<Ink, 26>, 2> table = [] {
        std::array<std::array<Ink, 26>, 2> ink;
        for (int s = 1; s <= 2; ++s)
            for (char l = 'A'; l <= 'Z'; ++l) {
                const ScreenImage* drawing = FullLetterDrawing(s, l);
                if (drawing == nullptr) continue;
                Ink& entry = ink[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(l - 'A')];
                const std::int32_t w = drawing->width(), h = drawing->height();
                entry.width = w;
                entry.height = h;
                auto isInk = [&](std::int32_t x, std::int32_t y) {
                    return x >= 0 && y >= 0 && x < w && y < h &&
                           !(drawing->PixelColor(x, h - 1 - y) == RgbOf(kNonLetterColour));
                };
                for (std::int32_t y = -1; y <= h; ++y)
                    for (std::int32_t x = -1; x <= w; ++x) {
                        if (isInk(x, y)) entry.pixels.emplace_back(x, y);
                        if (isInk(x, y) != isInk(x + 1, y)) ++entry.edges;
                        if (isInk(x, y) != isInk(x, y + 1)) ++entry.edges;
                    }
            }
        return ink;
    }();
    return table[static_cast<std::size_t>(set - 1)][static_cast<std::size_t>(letter - 'A')];
}

}  // namespace

SmoothReading ReadSmoothTileDetail(const ScreenImage& tile, BoardLayout layout) {
    const LayoutReading reading = ReadingFor(layout);
    SmoothReading result{reading.unread, 0, 0, reading.unread, 0};
    if (tile.Empty()) return result;
    const KeyWeights k = WeighTile(tile, reading.key);

    // Where the ink is: the drawings are laid at the top-left corner of the
    // tile's nearly unmixed letter pixels, and a pixel or two around it, so
    // the reading does not depend on where in the tile the game puts its
    // letter. (A blend of the tile's edge with the page around it can pass
    // for a pale letter pixel; it is never this close to the key colour.)
    std::int32_t left = k.w, top = k.h;
    for (std::int32_t y = 0; y < k.h; ++y)
        for (std::int32_t x = 0; x < k.w; ++x)
            if (k.at(x, y) >= 0.85F) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    if (left == k.w) return result;  // a blank tile

    const int set = layout == BoardLayout::Row ? 2 : 1;
    std::vector<std::ptrdiff_t> offsets;
    double best = std::numeric_limits<double>::max(), second = best;
    char nearest = reading.unread;
    double nearestEdges = 0;
    std::int32_t nearestX = 0, nearestY = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const Ink& drawing = InkOf(set, letter);
        const std::vector<InkPixel>& ink = drawing.pixels;
        if (ink.empty()) continue;
        double letterBest = std::numeric_limits<double>::max();
        std::int32_t bestX = 0, bestY = 0;
        // The drawing laid at any of the places tried lies inside the margin.
        const bool inMargin = drawing.width + 2 < KeyWeights::kMargin && drawing.height + 2 < KeyWeights::kMargin;
        offsets.clear();
        for (const auto& [x, y] : ink) offsets.push_back(static_cast<std::ptrdiff_t>(y) * k.stride + x);
        for (std::int32_t oy = -2; oy <= 1; ++oy) {
            for (std::int32_t ox = -2; ox <= 1; ++ox) {
                // Sum over the tile of |weight - drawing|: the tile's whole
                // weight, less each ink pixel's weight, plus its shortfall.
                double d = k.total + static_cast<double>(ink.size());
                if (inMargin) {
                    const float* origin = k.Row(top + oy) + left + ox;
                    float sum = 0;
                    for (const std::ptrdiff_t o : offsets) sum += origin[o];
                    d -= 2.0 * sum;
                } else {
                    for (const auto& [x, y] : ink) d -= 2.0 * k.at(left + ox + x, top + oy + y);
                }
                if (d < letterBest) {
                    letterBest = d;
                    bestX = left + ox;
                    bestY = top + oy;
                }
            }
        }
        if (letterBest < best) {
            second = best;
            best = letterBest;
            nearest = letter;
            nearestEdges = drawing.edges;
            nearestX = bestX;
            nearestY = bestY;
        } else if (letterBest < second) {
            second = letterBest;
        }
    }
    result.best = best;
    result.second = second;
    result.nearest = nearest;
    result.edges = nearestEdges;
    if (nearest == reading.unread) return result;
    // Blending leaves every pixel of a letter's outline part ink, part
    // tile; a pixel wholly unlike the drawing is no blend but a part of
    // the letter missing (covered) or ink where the letter has none.
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(k.w * k.h), 0);
    for (const auto& [x, y] : InkOf(set, nearest).pixels) {
        const std::int32_t tx = nearestX + x, ty = nearestY + y;
        if (tx >= 0 && ty >= 0 && tx < k.w && ty < k.h)
            mask[static_cast<std::size_t>(ty * k.w + tx)] = 1;
        else
            ++result.unlike;  // ink off the tile
    }
    for (std::int32_t y = 0; y < k.h; ++y)
        for (std::int32_t x = 0; x < k.w; ++x) {
            const float w = k.at(x, y);
            if (mask[static_cast<std::size_t>(y * k.w + x)] ? w < kSmoothUnlike : w > 1.0F - kSmoothUnlike)
                ++result.unlike;
        }
    if (best <= kSmoothAcceptPerEdge * nearestEdges && second - best >= kSmoothMargin && result.unlike <= kSmoothMostUnlike)
        result.letter = nearest;
    return result;
}

char ReadSmoothTile(const ScreenImage& tile, BoardLayout layout) { return ReadSmoothTileDetail(tile, layout).letter; }

}  // namespace quillrush
