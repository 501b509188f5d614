#pragma once
// Where the portal's absolute pointer motion (NotifyPointerMotionAbsolute on
// a monitor stream) must go for a click on one pixel of the stream's frames.
// Plain arithmetic, tested without a bus.
//
// The sizes at hand: the frame (F, the pixels PipeWire hands over) and the
// stream's size as the portal announced it at Start (S). What they are, and
// which of them the compositor measures pointer positions in, depends on the
// compositor and its layout mode; for GNOME's mutter (43, as on Debian 12):
//
//   - F is always the monitor's mode in physical pixels.
//   - S is the monitor's size in the layout's coordinates. In the physical
//     layout mode (the default) the layout is in physical pixels at every
//     scale, so S = F; a client drawing at scale 1 on a monitor at scale 2
//     is enlarged by mutter, and that changes nothing here. In the logical
//     layout mode (experimental feature scale-monitor-framebuffer, which
//     fractional scales need) S = F / scale, rounded: 1920x1200 at 1.5 is
//     announced as 1280x800.
//   - mutter turns a stream position (x, y) into a point of its stage as
//     the monitor's layout origin + (x, y) / scale in the logical mode and
//     + (x, y) in the physical mode: positions are frame pixels in both
//     modes, whatever S says. (Scaling by S / F, as the portal's text
//     suggests, lands at 1 / scale of the place in the logical mode: at
//     scale 2 a quarter of the way, the clicks of a board in the middle of
//     the screen in its top-left part.)
//
// But xdg-desktop-portal (1.16, as on Debian 12) refuses any absolute
// position outside S ("Invalid position"), so in the logical mode a frame
// pixel beyond S cannot be sent, and one inside lands at 1 / scale of its
// place. There the pointer goes in two steps: an absolute position the
// portal takes (the pixel's centre / scale, which mutter puts at centre /
// scale^2 of its stage), then relative motion, which the portal does not
// check and mutter adds in stage (logical) pixels in this mode, for the
// rest of the way to centre / scale.
//
// Other compositors (KDE's portal) follow the portal's text: positions in
// S's coordinates, so a frame pixel is scaled by S / F.
//
// Either way the position is the centre of the pixel, so rounding in the
// compositor cannot move it into the pixel before. Sizes that fit no layout
// (S larger than F, or F / S not one scale for both sides) are not mapped:
// clicks there would land who knows where.

#include <optional>
#include <string_view>

#include "platform/desktop.h"

namespace platform::wayland {

enum class PointerSpace {
    FramePixels,  // mutter: positions in frame pixels (it divides by the scale itself)
    StreamSize,   // the portal's text: positions in the announced stream size
};

// The space of the compositor named by XDG_CURRENT_DESKTOP (a colon-separated
// list, "ubuntu:GNOME" say).
PointerSpace PointerSpaceFor(std::string_view currentDesktop);

struct StreamPosition {
    double x = 0;
    double y = 0;
};

// An absolute position on the stream, then relative motion (in the
// compositor's layout pixels; none when both are 0).
struct PointerMove {
    StreamPosition absolute;
    double dx = 0;
    double dy = 0;
    bool Relative() const { return dx != 0 || dy != 0; }
};

class PointerMapping {
public:
    // Nothing when the sizes fit no layout (see above).
    static std::optional<PointerMapping> For(Point frameSize, Point streamSize, PointerSpace space);

    // How the pointer gets to the centre of frame pixel `pixel` (see above).
    PointerMove MoveTo(Point pixel) const;
    // The monitor's scale as the sizes tell it (1 in mutter's physical mode
    // whatever the monitor's own scale is).
    double LayoutScale() const { return static_cast<double>(frame_.x) / stream_.x; }

private:
    PointerMapping(Point frame, Point stream, PointerSpace space) : frame_(frame), stream_(stream), space_(space) {}
    Point frame_;
    Point stream_;
    PointerSpace space_;
};

}  // namespace platform::wayland
