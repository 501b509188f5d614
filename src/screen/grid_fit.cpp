#include "screen/grid_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace quillrush {
namespace {

// Rows (and columns) of the game area whose changes of colour are used.
constexpr int kLines = 48;
// A line exactly between two pixels belongs to the right one; this only
// absorbs rounding in the arithmetic here. Any wider, and a grid whose
// lines fall on the middles between pixels would explain two pixels with
// one line, so a wrong factor could explain every change.
constexpr double kSlack = 1e-7;
// Below this a grid has so many lines that some factor and origin fit the
// changes by chance. Browsers draw a page at 100 % or at 110 % and more (a
// zoom step of 110 %, or 1.25 x 90 %); pages between are left to the search
// that reads tiles at every candidate.
constexpr double kLowestFactor = 1.09;
// Too few changes far from the marker cannot tell the factor to the
// precision a far tile needs.
constexpr std::size_t kFewestFarChanges = 24;
constexpr double kFarDistance = 200;

// Where the colour changes along one direction: the screen positions X
// (window coordinates) with pixel X unlike pixel X - 1, on `kLines` lines
// spread over the capture, for X in [from, to).
std::vector<double> Changes(const ScreenImage& p, const platform::Rect& captured, bool horizontal, std::int32_t from,
                            std::int32_t to) {
    std::vector<double> changes;
    const std::int32_t lines = horizontal ? p.height() : p.width();
    const std::int32_t along = horizontal ? captured.left : captured.top;
    const std::int32_t length = horizontal ? p.width() : p.height();
    const std::int32_t begin = std::max(1, from - along), end = std::min(length, to - along);
    for (int n = 0; n < kLines; ++n) {
        const std::int32_t line = static_cast<std::int32_t>((n + 0.5) * lines / kLines);
        if (horizontal) {
            const unsigned char* row = p.Row(p.height() - 1 - line);
            for (std::int32_t i = begin; i < end; ++i)
                if (std::memcmp(row + 3 * i, row + 3 * (i - 1), 3) != 0) changes.push_back(along + i);
        } else {
            for (std::int32_t i = begin; i < end; ++i)
                if (std::memcmp(p.Row(p.height() - 1 - i) + 3 * line, p.Row(p.height() - i) + 3 * line, 3) != 0)
                    changes.push_back(along + i);
        }
    }
    return changes;
}

// Whether a change at screen position `at` (between pixels at - 1 and at)
// has a line of the grid `factor` wide, with a line at `origin`, within
// half a pixel: the pixel whose middle a game pixel's edge passes starts it.
bool OnGrid(double at, double factor, double inverse, double origin) {
    const double line = origin + std::ceil((at - 0.5 - kSlack - origin) * inverse) * factor;
    return line <= at + 0.5 + kSlack;
}

// One direction of the marker: its unmixed block [first, end) covers
// `cells` game pixels.
struct Axis {
    std::vector<double> changes;  // nearest the marker first
    std::int32_t first = 0;
    std::int32_t end = 0;
    int cells = 0;

    double Distance(double at) const { return std::abs(at - (first + end) / 2.0); }
};

// The grid's line at the marker's edge tried at 64 places across
// the range the block allows at `factor`: how many of the first `count`
// changes a grid through each place explains, counted for all places at
// once.
struct Placing {
    int misses;
    double origin;  // the middle of the places that explain the most
};
std::optional<Placing> Place(const Axis& axis, std::size_t count, double factor) {
    const double low = std::max(axis.first - 0.5, axis.end - 0.5 - axis.cells * factor);
    const double high = std::min(axis.first + 0.5, axis.end + 0.5 - axis.cells * factor);
    if (!(low < high)) return std::nullopt;
    constexpr int kBins = 64;
    const double width = (high - low) / kBins;
    std::array<int, kBins + 1> starts{};
    for (std::size_t i = 0; i < count; ++i) {
        const double at = axis.changes[i];
        // Lines of the grid fall on at - 0.5 .. at + 0.5; the origins that
        // put one there, for each line number that reaches the range.
        const auto kLow = static_cast<std::int64_t>(std::ceil((at - 0.5 - kSlack - high) / factor));
        const auto kHigh = static_cast<std::int64_t>(std::floor((at + 0.5 + kSlack - low) / factor));
        for (std::int64_t k = kLow; k <= kHigh; ++k) {
            const double from = at - 0.5 - kSlack - k * factor, to = at + 0.5 + kSlack - k * factor;
            // Places low + (b + 0.5) * width with from < place <= to.
            const int b0 = std::max(0, static_cast<int>(std::floor((from - low) / width - 0.5)) + 1);
            const int b1 = std::min(kBins - 1, static_cast<int>(std::floor((to - low) / width - 0.5)));
            if (b0 > b1) continue;
            ++starts[static_cast<std::size_t>(b0)];
            --starts[static_cast<std::size_t>(b1 + 1)];
        }
    }
    int running = 0, most = -1, firstBest = 0, lastBest = 0;
    for (int b = 0; b < kBins; ++b) {
        running += starts[static_cast<std::size_t>(b)];
        if (running > most) {
            most = running;
            firstBest = lastBest = b;
        } else if (running == most && lastBest == b - 1) {
            lastBest = b;
        }
    }
    return Placing{static_cast<int>(count) - most, low + (firstBest + lastBest + 1) * width / 2};
}

struct Fit {
    double factor;
    double origin;
    int misses;
};

// Factors that fit the changes well, narrowed step by step: the changes
// nearest the marker first, then more and further ones, each with steps
// fine enough for the furthest. Every stretch of factors that fits well keeps its
// best: a denser grid than the page's may fit as well, and only the exact
// fit below tells them apart.
std::vector<Fit> Narrow(const Axis& axis, double low, double high) {
    std::vector<Fit> kept;
    // The factors still in question, as ranges: only around the factors
    // that fit well is the next round's finer step taken.
    std::vector<std::pair<double, double>> ranges{{low, high}};
    std::size_t done = 0;
    // Few changes first: with few, the fine steps a far change needs cost
    // little, and the ranges they leave are small when more come in.
    for (const std::size_t most : {std::size_t{12}, std::size_t{48}, std::size_t{192}, axis.changes.size()}) {
        const std::size_t count = std::min(most, axis.changes.size());
        if (count == done && done > 0) break;  // all of them were in the last round
        done = count;
        const double reach = count == 0 ? 1.0 : axis.Distance(axis.changes[count - 1]);
        // A line moves by at most a tenth of a pixel between steps.
        const double step = std::clamp(0.1 * low / std::max(reach, 1.0), 0.00002, 0.01);
        std::vector<Fit> tried;
        int fewest = std::numeric_limits<int>::max();
        for (const auto& [from, to] : ranges)
            for (double f = from; f <= to + 1e-12; f += step)
                if (const std::optional<Placing> p = Place(axis, count, f)) {
                    tried.push_back({f, p->origin, p->misses});
                    fewest = std::min(fewest, p->misses);
                }
        if (tried.empty()) return {};
        // Between steps a line may also miss its pixel by a little.
        const int allowed = fewest + 2 + static_cast<int>(count / 8);
        kept.clear();
        ranges.clear();
        bool joined = false;
        for (const Fit& t : tried) {
            if (t.misses > allowed) {
                joined = false;
                continue;
            }
            // The best of each stretch of neighbouring factors.
            if (!joined)
                kept.push_back(t);
            else if (t.misses < kept.back().misses)
                kept.back() = t;
            joined = true;
            const double from = std::max(low, t.factor - step), to = std::min(high, t.factor + step);
            if (!ranges.empty() && from <= ranges.back().second)
                ranges.back().second = to;
            else
                ranges.emplace_back(from, to);
        }
    }
    return kept;
}

// One change the grid explains with its line number: X - 0.5 < origin +
// line * factor <= X + 0.5.
struct Constraint {
    double at;
    double line;
};

// The changes a grid close to `fit` explains, with the line that does. A
// line may lie up to `near` outside its pixel at `fit` (the steps between
// the factors tried), but never as far as the next line lies from a pixel
// at the smallest factor fitted: one pixel never takes a neighbour's line.
std::vector<Constraint> Explained(const Axis& axis, const Fit& fit, double near) {
    std::vector<Constraint> constraints;
    // The marker's own edges.
    constraints.push_back({static_cast<double>(axis.first), 0});
    constraints.push_back({static_cast<double>(axis.end), static_cast<double>(axis.cells)});
    for (const double at : axis.changes) {
        const double line = std::ceil((at - 0.5 - near - fit.origin) / fit.factor);
        if (fit.origin + line * fit.factor <= at + 0.5 + near) constraints.push_back({at, line});
    }
    return constraints;
}

// How far inside its pixels the worst line lies at `factor`, with the
// origin that does best (negative: some line misses its pixel).
std::pair<double, double> Room(const std::vector<Constraint>& constraints, double factor) {
    double lowest = std::numeric_limits<double>::max(), highest = std::numeric_limits<double>::lowest();
    for (const Constraint& c : constraints) {
        highest = std::max(highest, c.at - 0.5 - c.line * factor);
        lowest = std::min(lowest, c.at + 0.5 - c.line * factor);
    }
    return {(lowest - highest) / 2, (lowest + highest) / 2};
}

int Unexplained(const Axis& axis, double factor, double origin) {
    const double inverse = 1.0 / factor;
    int misses = 0;
    for (const double at : axis.changes)
        if (!OnGrid(at, factor, inverse, origin)) ++misses;
    return misses;
}

struct Exact {
    double factor = 0, x = 0, y = 0;
    int unexplained = std::numeric_limits<int>::max();
};

// How far around a fit of one direction the other is looked for, and the
// exact factor between the two.
constexpr double kAround = 0.002;

// The exact grid near the fits `cx` across and `cy` down the page: the
// factor that keeps the worst line furthest inside its pixel (the room is
// concave in the factor: a third is cut off each round). The lines are
// taken again from each answer, which is closer than the fits the steps
// gave. Nothing when no grid puts every line inside its pixel.
std::optional<Exact> Solve(const Axis& across, const Axis& down, Fit cx, Fit cy, double low, double high) {
    for (int round = 0; round < 3; ++round) {
        // From the steps' fit a line may lie a little outside its pixel;
        // from an exact answer, a change it does not explain may be none of
        // the page's own (another window's edge) and is left out.
        const double near = round == 0 ? 0.04 : 0.0;
        const std::vector<Constraint> xc = Explained(across, cx, near), yc = Explained(down, cy, near);
        auto room = [&](double f) { return std::min(Room(xc, f).first, Room(yc, f).first); };
        double a = std::max(low, std::min(cx.factor, cy.factor) - kAround);
        double b = std::min(high, std::max(cx.factor, cy.factor) + kAround);
        for (int i = 0; i < 80 && b - a > 1e-10; ++i) {
            const double m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
            if (room(m1) < room(m2))
                a = m1;
            else
                b = m2;
        }
        const double f = (a + b) / 2;
        const auto [xRoom, xMiddle] = Room(xc, f);
        const auto [yRoom, yMiddle] = Room(yc, f);
        cx = {f, xMiddle, 0};
        cy = {f, yMiddle, 0};
        if (std::min(xRoom, yRoom) < -1e-6) continue;
        // A line exactly between two pixels may go to either, as the
        // browser's rounding has it. Such changes are left out above (they
        // lie on the edge), and hold the origin to the ends of the range
        // that remains, or to a narrow part of it: the best of the middle
        // of the best places, the middle and the ends, in that order.
        auto placed = [&](const Axis& axis, double middle, double room) {
            std::optional<Fit> best;
            const std::optional<Placing> p = Place(axis, axis.changes.size(), f);
            for (const std::optional<double> at : {p ? std::optional(p->origin) : std::nullopt, std::optional(middle),
                                                   std::optional(middle - room), std::optional(middle + room)}) {
                if (!at) continue;
                const int misses = Unexplained(axis, f, *at);
                if (!best || misses < best->misses) best = Fit{f, *at, misses};
            }
            return *best;
        };
        const Fit x = placed(across, xMiddle, std::max(0.0, xRoom)), y = placed(down, yMiddle, std::max(0.0, yRoom));
        return Exact{f, x.origin, y.origin, x.misses + y.misses};
    }
    return std::nullopt;
}

}  // namespace

std::optional<PageScale> FitPixelatedGrid(const ScreenImage& capture, const platform::Rect& captured,
                                          const ScaledMarker& marker, platform::Point origin) {
    if (marker.smooth || capture.Empty() || capture.bitsPerPixel() != 24) return std::nullopt;
    const std::int32_t w = marker.pure.width(), h = marker.pure.height();
    const double low = std::max({(w - 1.0) / kMarkerWidth, (h - 1.0) / kMarkerHeight, kLowestFactor});
    const double high = std::min({(w + 1.0) / kMarkerWidth, (h + 1.0) / kMarkerHeight, kMaxPageScale});
    if (!(low < high)) return std::nullopt;

    auto axis = [&](bool horizontal) {
        Axis a;
        a.first = horizontal ? marker.pure.left + origin.x : marker.pure.top + origin.y;
        a.end = horizontal ? marker.pure.right + origin.x : marker.pure.bottom + origin.y;
        a.cells = horizontal ? kMarkerWidth : kMarkerHeight;
        // The game lies left of and below the marker's right edge, and
        // around it vertically.
        a.changes = horizontal ? Changes(capture, captured, true, captured.left, a.end + 1)
                               : Changes(capture, captured, false, captured.top, captured.bottom);
        // A change at the same place on another line says nothing more.
        std::ranges::sort(a.changes);
        a.changes.erase(std::unique(a.changes.begin(), a.changes.end()), a.changes.end());
        std::ranges::stable_sort(a.changes, [&](double x, double y) { return a.Distance(x) < a.Distance(y); });
        return a;
    };
    const Axis across = axis(true), down = axis(false);
    const auto far = [](const Axis& a) {
        return std::ranges::count_if(a.changes, [&](double at) { return a.Distance(at) > kFarDistance; });
    };
    if (static_cast<std::size_t>(far(across)) < kFewestFarChanges) return std::nullopt;

    // Each stretch of factors that fits well is measured exactly: with the
    // line of every change known, the factor and origins that keep every
    // line furthest inside its pixel. The grid that explains the most
    // changes wins, and it must explain nearly all of them (a few may be
    // another window's, or a shape the page draws at screen resolution).
    Exact best;
    for (const Fit& cx : Narrow(across, low, high)) {
        // Down the page the factor is the same.
        for (const Fit& cy : Narrow(down, std::max(low, cx.factor - kAround), std::min(high, cx.factor + kAround))) {
            const std::optional<Exact> exact = Solve(across, down, cx, cy, low, high);
            // A denser grid explains whatever a sparser one does: of equals,
            // the largest factor is the page's.
            if (exact && (exact->unexplained < best.unexplained ||
                          (exact->unexplained == best.unexplained && exact->factor > best.factor)))
                best = *exact;
        }
    }
    const std::size_t changes = across.changes.size() + down.changes.size();
    if (best.unexplained > 2 + static_cast<int>(changes / 30)) return std::nullopt;
    // The anchor is the corner between the marker's middle pixels.
    PageScale scale;
    scale.factor = best.factor;
    scale.x = best.x + kMarkerWidth / 2 * best.factor;
    scale.y = best.y + kMarkerHeight / 2 * best.factor;
    scale.marker = {marker.pure.left + origin.x, marker.pure.top + origin.y, marker.pure.right + origin.x,
                    marker.pure.bottom + origin.y};
    return scale;
}

}  // namespace quillrush
