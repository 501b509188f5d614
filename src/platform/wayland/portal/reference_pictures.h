#pragma once
// What the screen showed where the game was last read. The portal tells
// nothing of the stacking order, so a window dragged over some tiles would
// go unseen by the guard. Instead, a click point counts as the game's only
// while the pixels around it are those of the newest capture of some size
// that covered them (PatchUnchanged says how exactly): the marker searches
// (the first one reads the whole share, so it covers the submit point) and
// the read of each tile, taken right before each word's clicks.
//
// Sound for the game because a tile is clicked at most once per word and
// changes its look only after that click, the submit point's look does not
// change, and Play Again and OK are found by their pixels right before they
// are clicked. A page with hover effects under the pointer would differ and
// be refused, as would a tile whose look the submit that clears a cut chain
// changed after the read: the engine therefore clears a chain in a tick of
// its own and reads afresh after it, and checks every point of a word before
// its first press, so such a refusal stops a word before it begins.
//
// Plain data and arithmetic on frame pixels, tested without a bus.

#include <array>
#include <cstdint>
#include <mutex>

#include "platform/desktop.h"
#include "platform/wayland/portal/frame_convert.h"
#include "screen/screen_image.h"

namespace platform::wayland {

// Captures smaller than this on either side (the guard's look at the anchor
// marker) are not kept: they show too little of the board.
inline constexpr std::int32_t kReferenceMinSide = 32;
// Pixels on each side of a click point that must be unchanged (a 9x9 patch).
inline constexpr std::int32_t kPatchReach = 4;

// The patch around `point`, clipped to a frame of `frameSize`; empty when
// the point is off the frame.
Rect PatchAround(Point point, Point frameSize);

// A browser drawing at a fractional scale may draw a glyph or a border
// again a fraction of a pixel off when something near it changes (a
// neighbouring tile lit): its edge pixels change, in the colours on either
// side of the edge. A pixel counts as unchanged where it is exactly as
// before, or where the reference has an edge around it (a 3x3 neighbourhood
// spanning kEdgeContrast or more in some channel) and the new colour lies
// within that neighbourhood's range, kEdgeSlack either side. A window over
// the point shows in the flat parts of the patch (a tile's face, the inside
// of a stroke), which must stay exactly as they were.
inline constexpr int kEdgeContrast = 32;
inline constexpr int kEdgeSlack = 8;

// Whether `now` (a 24-bit copy of `patch`, frame coordinates) shows the
// pixels `reference` (a 24-bit copy of `referenceRect`) has there, as above.
// False when the reference does not cover the whole patch or either is not
// a 24-bit picture of its rectangle's size.
bool PatchUnchanged(const Rect& referenceRect, const quillrush::ScreenImage& reference, const Rect& patch,
                    const quillrush::ScreenImage& now);

class ReferencePictures {
public:
    // A scan is a few captures around the marker and one per tile, each
    // replacing its like from the scan before; the whole-share search that
    // covers the submit point stays among them.
    static constexpr int kKept = 32;
    // Kept pixels in all, in frames: the marker search reads the whole
    // share, the tiles little.
    static constexpr std::int64_t kBudgetFrames = 2;

    // Keeps the part of `captured` (a 24-bit copy of `region`, which may reach
    // past a frame of `frameSize`) that lies on the frame, when that is large
    // enough, in place of the oldest one; older ones are let go (memory too)
    // while all kept exceed the budget. Copies into the slot's own memory,
    // which is reused when the sizes match.
    void Keep(const Rect& region, Point frameSize, const quillrush::ScreenImage& captured);
    // Forgets all, memory too (a new stream, a lost one).
    void Clear();

    // Whether the newest reference that covers `patch` (taken from a frame of
    // the same size) shows exactly `now` there. No such reference: false.
    bool Unchanged(const Rect& patch, Point frameSize, const quillrush::ScreenImage& now) const;

private:
    struct Slot {
        Rect region;
        Point frameSize;
        quillrush::ScreenImage image;
        std::uint64_t order = 0;  // 0: empty
    };
    std::array<Slot, kKept> slots_{};
    std::uint64_t next_ = 1;
};

// How our click points looked right before their presses, until a read of
// the board: a read made while the game still shows the chain of the word
// just submitted would become the reference, and the next word's tiles would
// then change (the chain cleared) half-way through it and cut it short. A
// frame shows the game done with our clicks once every pressed point looks
// as it did before its press again (a tile unlit, the submit button as it
// always is), after some press but the newest was seen changed in an
// earlier frame (its tile lit). A busy browser draws a press late, so a
// frame made after the submit may still show the tiles as they were before
// their presses; but a tile seen lit is unlit again only once the game took
// the submit, and so every press before it. The stream of a large monitor
// may bring only two frames a second and miss a tile lit for less: one seen
// is enough. The newest press (the submit) need not change its point's
// look, and a lone press (Play Again, OK) need not look as before either.
// Keep and Clear come from the clicking thread, Observe from the stream's.
class PressedLooks {
public:
    // More presses than a word and its submit hold: the oldest go first.
    static constexpr int kKept = 16;

    // Copies the patch around `point` from `frame` (the one the press was
    // checked on); nothing for a point off the frame.
    void Keep(const Frame& frame, Point point);
    // Notes the kept points that `frame`, a newer one, shows changed.
    void Observe(const Frame& frame);
    // Whether `frame` shows the game done with the kept presses (above);
    // true when none is kept. `scratch` holds the copy of each patch.
    bool AllShownAgain(const Frame& frame, quillrush::ScreenImage& scratch) const;
    bool Empty() const;
    void Clear();

private:
    struct Look {
        Rect patch;
        Point frameSize;
        quillrush::ScreenImage image;
        bool seenChanged = false;
    };
    bool ShownAsKept(const Look& look, const Frame& frame, quillrush::ScreenImage& scratch) const;

    mutable std::mutex lock_;
    std::array<Look, kKept> looks_{};  // guarded by lock_, as are the two below
    int count_ = 0;
    quillrush::ScreenImage observed_;  // Observe's copy of each patch
};

}  // namespace platform::wayland
