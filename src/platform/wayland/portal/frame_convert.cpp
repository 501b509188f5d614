#include "platform/wayland/portal/frame_convert.h"

#include <algorithm>
#include <cstring>

#include "platform/x11/pixel_format.h"
#include "screen/screen_image.h"

namespace platform::wayland {
namespace {

// The same packed-pixel arithmetic as the X server's images: a 32-bit
// little-endian word per pixel with these channel masks.
x11::PixelFormat PackedFormat(FrameFormat format) {
    x11::PixelFormat packed;
    packed.bitsPerPixel = 32;
    packed.mostSignificantByteFirst = false;
    switch (format) {
    case FrameFormat::BGRx:
    case FrameFormat::BGRA:
        packed.redMask = 0x00FF0000;
        packed.greenMask = 0x0000FF00;
        packed.blueMask = 0x000000FF;
        break;
    case FrameFormat::RGBx:
    case FrameFormat::RGBA:
        packed.redMask = 0x000000FF;
        packed.greenMask = 0x0000FF00;
        packed.blueMask = 0x00FF0000;
        break;
    }
    return packed;
}

bool PrepareBlack(const Rect& region, quillrush::ScreenImage& out) {
    if (region.empty()) {
        out.Release();
        return false;
    }
    if (out.width() == region.width() && out.height() == region.height() && out.bitsPerPixel() == 24) {
        std::memset(out.bits(), 0, out.imageSize());
        return true;
    }
    return out.Create(region.width(), region.height(), 24);
}

}  // namespace

bool CopyFrameRegion(const Frame& frame, const Rect& region, quillrush::ScreenImage& out) {
    if (!PrepareBlack(region, out)) return false;
    if (!frame.valid()) return false;
    const Rect inside{std::max(region.left, 0), std::max(region.top, 0), std::min(region.right, frame.width),
                      std::min(region.bottom, frame.height)};
    if (inside.empty()) return true;  // all of it off the frame: black
    const std::uint8_t* first = frame.pixels.data() + static_cast<std::size_t>(inside.top) * frame.stride +
                                static_cast<std::size_t>(inside.left) * 4;
    return x11::CopyPixels(first, frame.stride, inside.width(), inside.height(), PackedFormat(frame.format), out,
                           inside.left - region.left, inside.top - region.top);
}

}  // namespace platform::wayland
