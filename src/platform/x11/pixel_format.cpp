#include "platform/x11/pixel_format.h"

#include <bit>
#include <cstring>

#include "screen/screen_image.h"

namespace platform::x11 {
namespace {

struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(std::uint32_t m) : mask(m), shift(std::countr_zero(m)), bits(std::popcount(m)) {}

    unsigned char Extract(std::uint32_t pixel) const {
        const std::uint32_t value = (pixel & mask) >> shift;
        if (bits >= 8) return static_cast<unsigned char>(value >> (bits - 8));
        const std::uint32_t max = (1u << bits) - 1;
        return static_cast<unsigned char>((value * 255 + max / 2) / max);
    }
};

bool Contiguous(std::uint32_t mask) {
    if (mask == 0) return false;
    const std::uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

std::uint32_t ReadPixel(const unsigned char* p, int bytes, bool msbFirst) {
    std::uint32_t value = 0;
    if (msbFirst) {
        for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
    } else {
        for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
    }
    return value;
}

}  // namespace

bool Supported(const PixelFormat& format) {
    if (format.bitsPerPixel != 16 && format.bitsPerPixel != 24 && format.bitsPerPixel != 32) return false;
    if (!Contiguous(format.redMask) || !Contiguous(format.greenMask) || !Contiguous(format.blueMask)) return false;
    if (format.bitsPerPixel < 32) {
        const std::uint32_t limit = (1u << format.bitsPerPixel) - 1;
        if ((format.redMask | format.greenMask | format.blueMask) & ~limit) return false;
    }
    return true;
}

bool CopyPixels(const unsigned char* data, int stride, int width, int height, const PixelFormat& format,
                quillrush::ScreenImage& out, int x, int y) {
    if (!Supported(format) || out.Empty() || out.bitsPerPixel() != 24) return false;
    if (width < 0 || height < 0 || x < 0 || y < 0) return false;
    if (x + width > out.width() || y + height > out.height()) return false;
    if (width == 0 || height == 0) return true;
    if (data == nullptr || stride < width * (format.bitsPerPixel / 8)) return false;

    const int bytes = format.bitsPerPixel / 8;
    // The usual depth-24 visual in memory: blue, green, red, unused.
    const bool plainBgrx = bytes == 4 && !format.mostSignificantByteFirst && format.redMask == 0xFF0000 &&
                           format.greenMask == 0x00FF00 && format.blueMask == 0x0000FF;
    const Channel red(format.redMask), green(format.greenMask), blue(format.blueMask);

    for (int line = 0; line < height; ++line) {
        const unsigned char* src = data + static_cast<std::size_t>(line) * static_cast<std::size_t>(stride);
        // The picture is stored bottom-up: top line y + line is stored row height - 1 - (y + line).
        unsigned char* dst = out.Row(out.height() - 1 - (y + line)) + static_cast<std::size_t>(x) * 3;
        if (plainBgrx) {
            // Four bytes at a time; the fourth is overwritten by the next
            // pixel, and the last pixel of the line gets exactly three.
            for (int i = 0; i + 1 < width; ++i, src += 4, dst += 3) std::memcpy(dst, src, 4);
            std::memcpy(dst, src, 3);
        } else {
            for (int i = 0; i < width; ++i, src += bytes, dst += 3) {
                const std::uint32_t pixel = ReadPixel(src, bytes, format.mostSignificantByteFirst);
                dst[0] = blue.Extract(pixel);
                dst[1] = green.Extract(pixel);
                dst[2] = red.Extract(pixel);
            }
        }
    }
    return true;
}

}  // namespace platform::x11
