#pragma once
// The game on a page drawn larger than 100 %: finding how large, and
// finding labels and buttons near the anchor at that size. Everything is
// read at 100 %: the region's screen pixels are mapped back onto the 100 %
// grid first, and then the same templates are tested as on the 100 % path
// (exactly on pixelated pages; on smoothed ones by a bounded colour error).

#include <optional>

#include "platform/desktop.h"
#include "screen/game_area.h"
#include "screen/template_catalogue.h"

namespace quillrush {

// A smoothed label or button matches where its pixels differ from the
// template's by at most this much on average (largest channel difference).
inline constexpr double kBlendedTemplateError = 28.0;

// The first place where `templ` matches `picture` (both at 100 %), as its
// centre: exactly on a pixelated page, within the average error above on a
// smoothed one (the place of least error wins).
std::optional<platform::Point> FindTemplateAtHundred(const ScreenImage& picture, const ScreenImage& templ, bool smooth);

// The pair in a 100 % picture; the centre in picture pixels.
std::optional<platform::Point> FindPairAtHundred(const ScreenImage& picture, TemplatePair pair, bool smooth);

// A label or button searched in `region` around the anchor: on the 100 %
// path exactly as there (a capture of the region), on a scaled page in the
// region mapped back to 100 %. The centre comes back as the window point
// the page shows it at.
std::optional<platform::Point> FindPairNearAnchor(platform::Desktop& desktop, const GameArea& area, TemplatePair pair,
                                                  const AnchorOffsets& region);

// The pair in `region` around the anchor of `capture` (a picture of
// `captured`, window coordinates) mapped back to 100 % at `scale`.
bool LabelFound(const ScreenImage& capture, const platform::Rect& captured, const PageScale& scale, TemplatePair pair,
                const AnchorOffsets& region);

// What the page shows at one candidate scale: the evidence that it is the
// right one.
struct ScaleEvidence {
    int score = 0;          // labels, buttons and tiles read at this scale
    int tiles = 0;          // of those, tiles (the far ones first: none when they do not read)
    bool easyLabel = false;
    bool rowLabel = false;
};

// The evidence for `scale` in `capture`, a picture of `captured` (window
// coordinates) that covers the whole game area at that scale.
ScaleEvidence WeighScale(const ScreenImage& capture, const platform::Rect& captured, const PageScale& scale);

// The game area's 100 % region around the anchor that a scale search
// captures: every tile of every layout, the labels and the buttons.
inline constexpr platform::Rect kGameAreaOffsets{-605, -90, 0, 410};

// The scale at which `window` shows the marker in the top-right quarter of
// its client area, as found in `quarter` (a capture of `quarterRect`, window
// coordinates): the candidate that reads the most of the game, the middle
// one of those that read equally well. Nothing when no larger marker is there.
// With `evenExact`, for a page whose marker looked like the 100 % one but
// whose board did not read: a marker of the 100 % size counts, and only a
// pixelated grid a little larger than 100 % whose tiles read is taken.
std::optional<PageScale> FindPageScale(platform::Desktop& desktop, platform::WindowId window,
                                       const ScreenImage& quarter, const platform::Rect& quarterRect,
                                       bool evenExact = false);

}  // namespace quillrush
