#include "screen/template_search.h"

#include <cstring>

namespace quillrush {
namespace {

// Both pictures 24-bit: memchr finds the candidates whose first byte fits,
// memcmp compares whole template rows. A candidate is rejected at its first
// unequal row, and the next one starts again from the template's top row.
std::optional<Point> FindTrueColour(const ScreenImage& picture, const ScreenImage& templ) {
    const std::int32_t W = picture.width();
    const std::int32_t H = picture.height();
    const std::int32_t w = templ.width();
    const std::int32_t h = templ.height();
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(w);
    const std::size_t lastStart = 3 * static_cast<std::size_t>(W - w);  // byte offset of the last candidate
    const unsigned char* top = templ.Row(h - 1);
    const unsigned char first = top[0];

    for (std::int32_t Y = 0; Y <= H - h; ++Y) {
        const unsigned char* line = picture.Row(H - 1 - Y);
        std::size_t offset = 0;
        while (offset <= lastStart) {
            const void* hit = std::memchr(line + offset, first, lastStart - offset + 1);
            if (hit == nullptr) break;
            offset = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - line);
            if (const std::size_t misalign = offset % 3; misalign != 0) {
                offset += 3 - misalign;  // a green or red byte: go on from the next pixel
                continue;
            }
            bool match = std::memcmp(line + offset, top, rowBytes) == 0;
            for (std::int32_t k = 1; match && k < h; ++k) {
                match = std::memcmp(picture.Row(H - 1 - Y - k) + offset, templ.Row(h - 1 - k), rowBytes) == 0;
            }
            if (match) return Point{static_cast<std::int32_t>(offset / 3) + w / 2, Y + h / 2};
            offset += 3;
        }
    }
    return std::nullopt;
}

std::optional<Point> FindByColour(const ScreenImage& picture, const ScreenImage& templ) {
    const std::int32_t W = picture.width();
    const std::int32_t H = picture.height();
    const std::int32_t w = templ.width();
    const std::int32_t h = templ.height();
    for (std::int32_t Y = 0; Y <= H - h; ++Y) {
        for (std::int32_t X = 0; X <= W - w; ++X) {
            bool match = true;
            for (std::int32_t k = 0; match && k < h; ++k) {
                for (std::int32_t i = 0; i < w; ++i) {
                    if (!(picture.PixelColor(X + i, H - 1 - Y - k) == templ.PixelColor(i, h - 1 - k))) {
                        match = false;
                        break;
                    }
                }
            }
            if (match) return Point{X + w / 2, Y + h / 2};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Point> FindTemplate(const ScreenImage& picture, const ScreenImage& templ) {
    if (picture.Empty() || templ.Empty()) return std::nullopt;
    if (templ.width() > picture.width() || templ.height() > picture.height()) return std::nullopt;
    if (picture.bitsPerPixel() == 24 && templ.bitsPerPixel() == 24) return FindTrueColour(picture, templ);
    return FindByColour(picture, templ);
}

}  // namespace quillrush
