#include "screen/scaled_search.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "screen/board_geometry.h"
#include "screen/letter_reader.h"
#include "screen/resources.h"
#include "screen/scale_search.h"
#include "screen/smooth_reader.h"
#include "screen/template_search.h"
#include "screen/window_capture.h"

namespace quillrush {
namespace {

// Top line first.
Rgb At(const ScreenImage& p, std::int32_t x, std::int32_t y) { return p.PixelColor(x, p.height() - 1 - y); }

std::optional<platform::Point> FindBlended(const ScreenImage& picture, const ScreenImage& templ) {
    const std::int32_t W = picture.width(), H = picture.height(), w = templ.width(), h = templ.height();
    if (w > W || h > H || templ.Empty()) return std::nullopt;
    const double limit = kBlendedTemplateError * w * h;
    double best = std::numeric_limits<double>::max();
    std::optional<platform::Point> found;
    for (std::int32_t Y = 0; Y <= H - h; ++Y) {
        for (std::int32_t X = 0; X <= W - w; ++X) {
            double error = 0;
            for (std::int32_t k = 0; k < h && error <= limit; ++k) {
                for (std::int32_t i = 0; i < w; ++i) {
                    const Rgb a = At(picture, X + i, Y + k), b = At(templ, i, k);
                    error += std::max({std::abs(a.red - b.red), std::abs(a.green - b.green),
                                       std::abs(a.blue - b.blue)});
                }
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
        if (ReadTileAtHundred(tile, layout, area.scale.smooth) != ReadingFor(layout).unread) ++evidence.read;
        if (evidence.shown == 2 && evidence.read == 0) break;
    }
    return evidence;
}

// The tiles furthest from the anchor in the layout the labels show: tiles
// 3 and 7 of the three-row layouts, tile 0 of the bonus row at each of its
// three places.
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
        if (ReadTileAtHundred(picture, layout, scale.smooth) != ReadingFor(layout).unread) ++read;
    };
    if (row) {
        for (std::int32_t position = 1; position <= 3; ++position) probe(position, 0);
    } else {
        probe(2, 3);
        probe(2, 7);
    }
    return read;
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

ScaleEvidence WeighScale(const ScreenImage& capture, const platform::Rect& captured, const PageScale& scale) {
    ScaleEvidence evidence;
    auto near = [&](TemplatePair pair, const AnchorOffsets& r) {
        const ScreenImage picture = ResampleToHundred(capture, captured, scale, {r.left, r.top, r.right, r.bottom});
        return FindPairAtHundred(picture, pair, scale.smooth).has_value();
    };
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
    evidence.score += best;
    return evidence;
}

std::optional<PageScale> FindPageScale(platform::Desktop& desktop, platform::WindowId window,
                                       const ScreenImage& quarter, const platform::Rect& quarterRect) {
    const std::optional<ScaledMarker> marker = FindScaledMarker(quarter);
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

    if (candidates.size() == 1) return candidates.front();
    // The labels lie close to the anchor: the likeliest candidate finds them
    // even where it is off by a little, and they tell where the far tiles are.
    const ScaleEvidence labels = WeighScale(capture.picture, captured, candidates.front());
    std::ranges::sort(candidates, [](const PageScale& a, const PageScale& b) { return a.factor < b.factor; });
    auto far = [&](const PageScale& s) {
        return FarTilesRead(capture.picture, captured, s, labels.easyLabel, labels.rowLabel);
    };

    // The far tiles read over a narrow band of factors: every second
    // candidate finds the band (with every anchor place the marker allows,
    // when the likeliest places read nothing), then every candidate in and
    // around it is tried at every place, and the middle of those that read
    // the most wins.
    constexpr std::size_t kCoarse = 2;
    int mostFar = 0;
    double bandLow = 0, bandHigh = -1;
    for (const bool everyPlace : {false, true}) {
        for (std::size_t i = 0; i < candidates.size(); i += kCoarse) {
            int read = 0;
            for (const PageScale& v :
                 everyPlace ? AnchorVariants(*marker, quarterRect.topLeft(), candidates[i]) : std::vector{candidates[i]})
                read = std::max(read, far(v));
            if (read > mostFar) {
                mostFar = read;
                bandLow = bandHigh = candidates[i].factor;
            } else if (read == mostFar && read > 0) {
                bandHigh = candidates[i].factor;
            }
        }
        if (mostFar > 0) break;
    }
    std::vector<PageScale> winners;
    if (mostFar > 0) {
        const double reach = kCoarse * (candidates[1].factor - candidates[0].factor) * 1.5;
        int top = 0;
        std::vector<std::pair<PageScale, int>> tried;
        std::vector<PageScale> band;
        for (const PageScale& c : candidates)
            if (c.factor >= bandLow - reach && c.factor <= bandHigh + reach) band.push_back(c);
        // A wide band (large factors leave much room) is sampled: where
        // many factors read, any of them reads exactly.
        constexpr std::size_t kMostInBand = 32;
        const std::size_t stride = std::max<std::size_t>(1, band.size() / kMostInBand);
        for (std::size_t i = 0; i < band.size(); i += stride) {
            const PageScale& c = band[i];
            for (const PageScale& v : AnchorVariants(*marker, quarterRect.topLeft(), c)) {
                tried.emplace_back(v, far(v));
                top = std::max(top, tried.back().second);
            }
        }
        // Among those, the whole board and its labels decide: a place a
        // quarter pixel off may read the far tiles and still miss a label.
        std::vector<std::pair<PageScale, int>> weighed;
        int best = 0;
        for (const auto& [v, read] : tried) {
            if (read != top) continue;
            weighed.emplace_back(v, WeighScale(capture.picture, captured, v).score);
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
    return winners[winners.size() / 2];
}

}  // namespace quillrush
