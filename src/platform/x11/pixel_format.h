#pragma once
// Conversion of the server's packed pixels into the 24-bit picture. Plain
// arithmetic with no X header, so it is built into the core and tested
// without a display; the X11 backend feeds it the image it got.

#include <cstdint>

namespace quillrush {
class ScreenImage;
}

namespace platform::x11 {

struct PixelFormat {
    int bitsPerPixel = 32;  // 16, 24 or 32
    std::uint32_t redMask = 0xFF0000;
    std::uint32_t greenMask = 0x00FF00;
    std::uint32_t blueMask = 0x0000FF;
    bool mostSignificantByteFirst = false;
};

bool Supported(const PixelFormat& format);

// Copies `width` x `height` pixels (`stride` bytes per line, top line first)
// into the 24-bit picture `out` with their top-left corner at (x, y), counted
// from the picture's top-left corner. Channels narrower than 8 bits are
// scaled up to the full range, wider ones keep their top 8 bits. False, with
// nothing written, for an unsupported format, a non-24-bit picture or a
// block that does not fit.
bool CopyPixels(const unsigned char* data, int stride, int width, int height, const PixelFormat& format,
                quillrush::ScreenImage& out, int x, int y);

}  // namespace platform::x11
