#include "screen/scaled_search.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "screen/board_geometry.h"
#include "screen/grid_fit.h"
#include "screen/letter_reader.h"
#include "screen/resources.h"
#include "screen/scale_search.h"
#include "screen/smooth_reader.h"
#include "screen/template_search.h"
#include "screen/window_capture.h"

namespace quillrush {
namespace {

// The picture's pixels top line first, three bytes each, read once.
std::vector<std::uint8_t> TopDown(const ScreenImage& p) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(p.width()) * static_cast<std::size_t>(p.height()) * 3);
    for (std::int32_t y = 0; y < p.height(); ++y)
        for (std::int32_t x = 0; x < p.width(); ++x) {
            const Rgb c = p.PixelFromTop(x, y);
            std::uint8_t* out = &bytes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width()) + static_cast<std::size_t>(x)) * 3];
            out[0] = c.red;
            out[1] = c.green;
            out[2] = c.blue;
        }
    return bytes;
}

std::optional<platform::Point> FindBlended(const ScreenImage& picture, const ScreenImage& templ) {
    const std::int32_t W = picture.width(), H = picture.height(), w = templ.width(), h = templ.height();
    if (w > W || h > H || templ.Empty()) return std::nullopt;
    const std::vector<std::uint8_t> page = TopDown(picture), want = TopDown(templ);
    const int limit = static_cast<int>(kBlendedTemplateError * w * h);
    int best = std::numeric_limits<int>::max();
    std::optional<platform::Point> found;
    for (std::int32_t Y = 0; Y <= H - h; ++Y) {
        for (std::int32_t X = 0; X <= W - w; ++X) {
            int error = 0;
            for (std::int32_t k = 0; k < h && error <= limit; ++k) {
                const std::uint8_t* a = &page[(static_cast<std::size_t>(Y + k) * static_cast<std::size_t>(W) + static_cast<std::size_t>(X)) * 3];
                const std::uint8_t* b = &want[static_cast<std::size_t>(k) * static_cast<std::size_t>(w) * 3];
                for (std::int32_t i = 0; i < 3 * w; i += 3)
                    error += std::max({std::abs(a[i] - b[i]), std::abs(a[i + 1] - b[i + 1]), std::abs(a[i + 2] - b[i + 2])});
            }
            if (error <= limit && error < best) {
                best = error;
                found = platform::Point{X + w / 2, Y + h / 2};
            }
        }
    }
    return found;
}

struct TileEvidence {
    int read = 0;
    int shown = 0;  // tiles of the layout that are read at all
};

TileEvidence ReadTiles(const ScreenImage& capture, const platform::Rect& captured, const GameArea& area) {
    const BoardLayout layout = LayoutOf(area);
    // Far-left tiles first: a scale that misses both of them misreads the
    // board's far side, and further reads cannot make up for that.
    constexpr std::size_t kOrder[] = {3, 0, 7, 4, 1, 8, 5, 2, 9, 6};
    TileEvidence evidence;
    for (const std::size_t i : kOrder) {
        if (layout == BoardLayout::Easy && (i == 2 || i == 6 || i == 9)) continue;
        ++evidence.shown;
        const ScreenImage tile = ResampleToHundred(capture, captured, area.scale, area.tileOffsets[i]);
        const char letter = ReadTileAtHundred(tile, layout, area.scale.smooth);
        if (letter >= 'A' && letter <= 'Z') ++evidence.read;
        if (evidence.shown == 2 && evidence.read == 0) break;
    }
    return evidence;
}

// The tiles furthest from the anchor in the layout the labels show: tiles
// 3 and 7 of the three-row layouts, tiles 0 and 2 of the bonus row at each
// of its three places.
int FarTilesRead(const ScreenImage& capture, const platform::Rect& captured, const PageScale& scale, bool easy,
                 bool row) {
    int read = 0;
    GameArea area;
    area.scale = scale;
    area.easyLabel = easy;
    area.rowLabel = row;
    const BoardLayout layout = LayoutOf(area);
    auto probe = [&](std::int32_t position, std::size_t tile) {
        area.rowPosition = position;
        ComputeBoardGeometry(area);
        const ScreenImage picture = ResampleToHundred(capture, captured, scale, area.tileOffsets[tile]);
        const char letter = ReadTileAtHundred(picture, layout, scale.smooth);
        if (letter >= 'A' && letter <= 'Z') ++read;
    };
    if (row) {
        // Tiles 0 and 2: a bonus row holds six letters or more.
        for (std::int32_t position = 1; position <= 3; ++position) {
            probe(position, 0);
            probe(position, 2);
        }
    } else {
        probe(2, 3);
        probe(2, 7);
    }
    return read;
}

// Whether a layout label or the far tiles of a regular board read at
// `scale`: a quick sign that the factor is close enough.
bool Reads(const ScreenImage& capture, const platform::Rect& captured, const PageScale& scale) {
    return LabelFound(capture, captured, scale, kEasyLabel, kEasyLabelRegion) ||
           LabelFound(capture, captured, scale, kRowLabel, kRowLabelRegion) ||
           FarTilesRead(capture, captured, scale, false, false) > 0;
}

// A smoothed marker's blends measure the factor to a few tenths of a
// percent, which the tiles forgive but the layout labels may not (a bonus
// row at 165 % showed no label at the measured factor, so its tiles were
// looked for where a regular board has them, and nothing read). Where
// nothing reads at the measured factor, the factors around it are tried:
// the labels read over a band of them, and its middle is taken.
PageScale RefineSmoothed(const ScreenImage& capture, const platform::Rect& captured, const PageScale& measured) {
    if (Reads(capture, captured, measured)) return measured;
    constexpr double kStep = 0.001;
    constexpr int kSteps = 8;
    std::vector<PageScale> reading;
    for (int k = -kSteps; k <= kSteps; ++k) {
        PageScale s = measured;
        s.factor = measured.factor + k * kStep;
        if (k != 0 && s.factor >= kMinPageScale && Reads(capture, captured, s)) reading.push_back(s);
    }
    // Nothing reads at a round's end: the buttons forgive more.
    return reading.empty() ? measured : reading[reading.size() / 2];
}

}  // namespace

std::optional<platform::Point> FindTemplateAtHundred(const ScreenImage& picture, const ScreenImage& templ,
                                                     bool smooth) {
    return smooth ? FindBlended(picture, templ) : FindTemplate(picture, templ);
}

std::optional<platform::Point> FindPairAtHundred(const ScreenImage& picture, TemplatePair pair, bool smooth) {
    for (const int id : {pair.primary, pair.alternate}) {
        if (id == 0) continue;
        const std::optional<ScreenImage> templ = LoadTemplate(id);
        if (!templ) continue;
        if (auto centre = FindTemplateAtHundred(picture, *templ, smooth)) return centre;
    }
    return std::nullopt;
}

std::optional<platform::Point> FindPairNearAnchor(platform::Desktop& desktop, const GameArea& area, TemplatePair pair,
                                                  const AnchorOffsets& region) {
    if (!area.scale.scaled())
        return FindTemplatePairInWindow(desktop, area.gameWindow, pair, region.Around(area.anchor));
    const platform::Rect offsets{region.left, region.top, region.right, region.bottom};
    const std::optional<ScreenImage> picture = CaptureAtHundred(desktop, area.gameWindow, area.scale, offsets);
    if (!picture) return std::nullopt;
    const std::optional<platform::Point> centre = FindPairAtHundred(*picture, pair, area.scale.smooth);
    if (!centre) return std::nullopt;
    return area.scale.PixelAt(offsets.left + centre->x, offsets.top + centre->y);
}

bool LabelFound(const ScreenImage& capture, const platform::Rect& captured, const PageScale& scale, TemplatePair pair,
                const AnchorOffsets& r) {
    const ScreenImage picture = ResampleToHundred(capture, captured, scale, {r.left, r.top, r.right, r.bottom});
    return FindPairAtHundred(picture, pair, scale.smooth).has_value();
}

ScaleEvidence WeighScale(const ScreenImage& capture, const platform::Rect& captured, const PageScale& scale) {
    ScaleEvidence evidence;
    auto near = [&](TemplatePair pair, const AnchorOffsets& r) { return LabelFound(capture, captured, scale, pair, r); };
    // Labels and buttons weigh as much as a few tiles: a round's end shows
    // no tiles at all.
    constexpr int kLabelWeight = 3;
    evidence.easyLabel = near(kEasyLabel, kEasyLabelRegion);
    evidence.rowLabel = near(kRowLabel, kRowLabelRegion);
    if (evidence.easyLabel) evidence.score += kLabelWeight;
    if (evidence.rowLabel) evidence.score += kLabelWeight;
    if (near(kPlayAgainButton, kPlayAgainRegion)) evidence.score += kLabelWeight;
    if (near(kOkButton, kOkButtonRegion)) evidence.score += kLabelWeight;

    GameArea area;
    area.scale = scale;
    area.easyLabel = evidence.easyLabel;
    area.rowLabel = evidence.rowLabel;
    int best = 0;
    // The bonus row may be at any of its three places.
    for (std::int32_t position = 1; position <= (area.rowLabel ? 3 : 1); ++position) {
        area.rowPosition = area.rowLabel ? position : 2;
        ComputeBoardGeometry(area);
        best = std::max(best, ReadTiles(capture, captured, area).read);
    }
    evidence.tiles = best;
    evidence.score += best;
    return evidence;
}

std::optional<PageScale> FindPageScale(platform::Desktop& desktop, platform::WindowId window,
                                       const ScreenImage& quarter, const platform::Rect& quarterRect,
                                       bool evenExact) {
    const std::optional<ScaledMarker> marker = FindScaledMarker(quarter, evenExact);
    if (!marker) return std::nullopt;
    std::vector<PageScale> candidates = ScaleCandidates(*marker, quarterRect.topLeft());
    if (candidates.empty()) return std::nullopt;

    // One capture of the game area, large enough for the largest candidate.
    platform::Rect captured = candidates.front().WindowRect(kGameAreaOffsets);
    for (const PageScale& s : candidates) {
        const platform::Rect r = s.WindowRect(kGameAreaOffsets);
        captured = {std::min(captured.left, r.left), std::min(captured.top, r.top), std::max(captured.right, r.right),
                    std::max(captured.bottom, r.bottom)};
    }
    const WindowCapture capture = CaptureWindowRegion(desktop, window, captured);
    if (!capture.success) return std::nullopt;

    if (marker->smooth) return RefineSmoothed(capture.picture, captured, candidates.front());
    if (!evenExact && candidates.size() == 1) return candidates.front();
    // A pixelated page's grid, measured from its changes of colour, gives
    // the factor at once. The page must read there: its tiles, or, where
    // the fit is sure to a fraction of a pixel (lines a fifth of a pixel or
    // more from the pixels' edges), its labels or buttons alone. A marker of
    // the 100 % size takes only a fit whose tiles read: the page was read as
    // 100 % already, and the search below would try that again.
    if (const std::optional<PageScale> fit = FitPixelatedGrid(capture.picture, captured, *marker, quarterRect.topLeft())) {
        const ScaleEvidence evidence = WeighScale(capture.picture, captured, *fit);
        if (evidence.tiles > 0 || (!evenExact && evidence.score > 0 && fit->factor >= kSureGridFactor)) return fit;
    }
    if (evenExact) return std::nullopt;
    std::ranges::sort(candidates, [](const PageScale& a, const PageScale& b) { return a.factor < b.factor; });
    // The labels lie close to the anchor, so they match over a wider band
    // of factors than the far tiles: every tenth candidate finds them, and
    // they tell where the far tiles are.
    ScaleEvidence labels;
    for (std::size_t i = 0; i < candidates.size() && !labels.easyLabel && !labels.rowLabel; i += 10) {
        const PageScale& c = candidates[i];
        labels.easyLabel = LabelFound(capture.picture, captured, c, kEasyLabel, kEasyLabelRegion);
        labels.rowLabel = LabelFound(capture.picture, captured, c, kRowLabel, kRowLabelRegion);
    }
    auto far = [&](const PageScale& s) {
        return FarTilesRead(capture.picture, captured, s, labels.easyLabel, labels.rowLabel);
    };

    // First every second factor at the likeliest anchor place (at every
    // place the marker allows where none of those reads a far tile). Then
    // every factor and place around each that read: the far tiles read only
    // within a narrow band around the true factor, though a far tile may
    // also happen to read at a wrong one. So among all that read, the whole
    // board and its labels decide, and the middle of the best wins.
    constexpr std::size_t kCoarse = 2;
    constexpr std::size_t kMostTried = 64;
    constexpr std::size_t kMostWeighed = 40;
    std::vector<bool> around(candidates.size(), false);
    bool anyRead = false;
    for (const bool everyPlace : {false, true}) {
        for (std::size_t i = 0; i < candidates.size(); i += kCoarse) {
            bool read = false;
            for (const PageScale& v :
                 everyPlace ? AnchorVariants(*marker, quarterRect.topLeft(), candidates[i]) : std::vector{candidates[i]})
                if (!read && far(v) > 0) read = true;
            if (!read) continue;
            anyRead = true;
            for (std::size_t k = i >= kCoarse ? i - kCoarse : 0; k <= i + kCoarse && k < candidates.size(); ++k)
                around[k] = true;
        }
        if (anyRead) break;
    }
    std::vector<PageScale> winners;
    if (anyRead) {
        std::vector<std::size_t> near;
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (around[i]) near.push_back(i);
        // Many factors read where a game pixel spans several screen pixels:
        // a sample of them is enough, any of them reads exactly.
        // Those that read the most far tiles are weighed (a sample of them
        // where there are many).
        std::vector<PageScale> reading;
        std::vector<std::pair<PageScale, int>> farReads;
        int mostFar = 0;
        const std::size_t stride = std::max<std::size_t>(1, near.size() / kMostTried);
        for (std::size_t n = 0; n < near.size(); n += stride)
            for (const PageScale& v : AnchorVariants(*marker, quarterRect.topLeft(), candidates[near[n]])) {
                const int read = far(v);
                if (read == 0) continue;
                farReads.emplace_back(v, read);
                mostFar = std::max(mostFar, read);
            }
        for (const auto& [v, read] : farReads)
            if (read == mostFar) reading.push_back(v);
        std::vector<std::pair<PageScale, int>> weighed;
        int best = 0;
        const std::size_t step = std::max<std::size_t>(1, reading.size() / kMostWeighed);
        for (std::size_t n = 0; n < reading.size(); n += step) {
            weighed.emplace_back(reading[n], WeighScale(capture.picture, captured, reading[n]).score);
            best = std::max(best, weighed.back().second);
        }
        for (const auto& [v, score] : weighed)
            if (score == best) winners.push_back(v);
    } else {
        // No tile anywhere (a round's end): the buttons decide, from a
        // sample of the candidates.
        std::vector<int> scores(candidates.size(), -1);
        int top = 0;
        for (std::size_t i = 0; i < candidates.size(); i += 4) {
            scores[i] = WeighScale(capture.picture, captured, candidates[i]).score;
            top = std::max(top, scores[i]);
        }
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (scores[i] == top) winners.push_back(candidates[i]);
    }
    if (winners.empty()) return std::nullopt;
    PageScale chosen = winners[winners.size() / 2];
    if (!anyRead) return chosen;
    // The samples may have stepped over the best place: the factors right
    // around the choice, at every anchor place, may read still more.
    int best = WeighScale(capture.picture, captured, chosen).score;
    const double step = candidates[1].factor - candidates[0].factor;
    for (int k = -3; k <= 3; ++k) {
        PageScale around = chosen;
        around.factor = chosen.factor + k * step;
        for (const PageScale& v : AnchorVariants(*marker, quarterRect.topLeft(), around)) {
            const int score = WeighScale(capture.picture, captured, v).score;
            if (score > best) {
                best = score;
                chosen = v;
            }
        }
    }
    return chosen;
}

}  // namespace quillrush
