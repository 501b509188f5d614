#pragma once
// Screen-cast frames as PipeWire hands them over (packed 32-bit pixels in
// one of four byte orders, rows `stride` bytes apart) and their conversion
// into the 24-bit picture the screen reader works on. Plain arithmetic,
// tested without a bus.

#include <cstdint>
#include <vector>

#include "platform/desktop.h"

namespace quillrush {
class ScreenImage;
}

namespace platform::wayland {

// Byte order of one pixel in memory; x is padding, A alpha (ignored: the
// screen is opaque).
enum class FrameFormat { BGRx, RGBx, BGRA, RGBA };

struct Frame {
    std::vector<std::uint8_t> pixels;  // top line first
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;  // bytes from one line to the next, at least 4 * width
    FrameFormat format = FrameFormat::BGRx;
    // When the compositor made the frame (CLOCK_MONOTONIC, nanoseconds);
    // 0 when it did not say.
    std::int64_t madeAt = 0;
    bool valid() const {
        return width > 0 && height > 0 && stride >= 4 * width &&
               pixels.size() >= static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    }
};

// Copies `region` (frame pixels, may reach past the frame's edges) into `out`
// as a 24-bit picture of exactly the region's size; parts outside the frame
// are black. False, with `out` black where the size is valid (released for an
// empty region), when the frame is not valid. Reuses `out`'s memory when it
// already has that size.
bool CopyFrameRegion(const Frame& frame, const Rect& region, quillrush::ScreenImage& out);

}  // namespace platform::wayland
