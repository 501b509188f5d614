#include "screen/template_search.h"

#include <cstring>

#include "screen/resources.h"
#include "screen/window_capture.h"

namespace quillrush {
namespace {

// Both pictures 24-bit: memchr skips to the candidates whose first byte
// fits, an inline test of the first pixel's other two bytes rejects most of
// the rest, and memcmp compares whole template rows. Where the first byte is
// common (a background sharing the template's blue), the walk goes on pixel
// by pixel instead of restarting memchr at each one. A candidate is rejected
// at its first unequal row, and the next one starts again from the
// template's top row; candidates are still taken in order, left to right.
std::optional<Point> FindTrueColour(const ScreenImage& picture, const ScreenImage& templ) {
    const std::int32_t W = picture.width();
    const std::int32_t H = picture.height();
    const std::int32_t w = templ.width();
    const std::int32_t h = templ.height();
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(w);
    const std::size_t lastStart = 3 * static_cast<std::size_t>(W - w);  // byte offset of the last candidate
    const unsigned char* top = templ.Row(h - 1);
    const unsigned char b0 = top[0];
    const unsigned char b1 = top[1];
    const unsigned char b2 = top[2];

    auto matchesAt = [&](const unsigned char* line, std::int32_t Y, std::size_t offset) {
        const unsigned char* p = line + offset;
        if (p[1] != b1 || p[2] != b2 || std::memcmp(p, top, rowBytes) != 0) return false;
        for (std::int32_t k = 1; k < h; ++k) {
            if (std::memcmp(picture.Row(H - 1 - Y - k) + offset, templ.Row(h - 1 - k), rowBytes) != 0) return false;
        }
        return true;
    };

    for (std::int32_t Y = 0; Y <= H - h; ++Y) {
        const unsigned char* line = picture.Row(H - 1 - Y);
        std::size_t offset = 0;
        while (offset <= lastStart) {
            const void* hit = std::memchr(line + offset, b0, lastStart - offset + 1);
            if (hit == nullptr) break;
            offset = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - line);
            if (const std::size_t misalign = offset % 3; misalign != 0) {
                offset += 3 - misalign;  // a green or red byte: go on from the next pixel
                continue;
            }
            do {
                if (matchesAt(line, Y, offset)) return Point{static_cast<std::int32_t>(offset / 3) + w / 2, Y + h / 2};
                offset += 3;
            } while (offset <= lastStart && line[offset] == b0);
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

std::optional<Point> FindTemplateInWindow(platform::Desktop& desktop, platform::WindowId window, int templateId,
                                          const platform::Rect& rect) {
    const std::optional<ScreenImage> templ = LoadTemplate(templateId);
    if (!templ) return std::nullopt;
    const WindowCapture capture = CaptureWindowRegion(desktop, window, rect);
    // A failed capture holds no pixels of the window: nothing to find there.
    if (!capture.success) return std::nullopt;
    std::optional<Point> centre = FindTemplate(capture.picture, *templ);
    if (centre) *centre = {centre->x + rect.left, centre->y + rect.top};
    return centre;
}

platform::Rect ClientPartRect(const platform::Rect& client, ClientPart part) {
    const std::int32_t w = client.width();
    const std::int32_t h = client.height();
    switch (part) {
    case ClientPart::TopLeft:
        return {0, 0, w / 2, h / 2};
    case ClientPart::TopRight:
        return {w / 2, 0, w, h / 2};
    case ClientPart::BottomLeft:
        return {0, h / 2, w / 2, h};
    case ClientPart::BottomRight:
        return {w / 2, h / 2, w, h};
    case ClientPart::Whole:
        break;
    }
    return {0, 0, w, h};
}

std::optional<Point> FindTemplateInClientPart(platform::Desktop& desktop, platform::WindowId window, int templateId,
                                              ClientPart part) {
    const std::optional<platform::Rect> client = desktop.ClientRect(window);
    if (!client) return std::nullopt;
    platform::Rect region = ClientPartRect(*client, part);
    if (!ClientRectToWindow(desktop, window, region)) return std::nullopt;
    return FindTemplateInWindow(desktop, window, templateId, region);
}

std::optional<Point> FindTemplateInBitmap(const ScreenImage& picture, int templateId) {
    const std::optional<ScreenImage> templ = LoadTemplate(templateId);
    if (!templ) return std::nullopt;
    return FindTemplate(picture, *templ);
}

std::optional<Point> FindTemplatePairInWindow(platform::Desktop& desktop, platform::WindowId window,
                                              TemplatePair pair, const platform::Rect& rect) {
    if (std::optional<Point> centre = FindTemplateInWindow(desktop, window, pair.primary, rect)) return centre;
    if (pair.alternate == 0) return std::nullopt;
    return FindTemplateInWindow(desktop, window, pair.alternate, rect);
}

}  // namespace quillrush
