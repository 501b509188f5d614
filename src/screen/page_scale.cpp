#include "screen/page_scale.h"

#include <cstring>

#include "screen/window_capture.h"

namespace quillrush {

ScreenImage ResampleToHundred(const ScreenImage& capture, const platform::Rect& captured, const PageScale& scale,
                              const platform::Rect& offsets) {
    ScreenImage out;
    if (offsets.width() <= 0 || offsets.height() <= 0) return out;
    if (!out.Create(offsets.width(), offsets.height(), 24)) return out;
    const bool usable = !capture.Empty() && capture.bitsPerPixel() == 24;
    const std::int32_t W = capture.width();
    const std::int32_t H = capture.height();
    for (std::int32_t row = 0; row < out.height(); ++row) {
        unsigned char* line = out.Row(out.height() - 1 - row);
        const std::int32_t sy = scale.PixelAt(0, offsets.top + row).y - captured.top;
        if (!usable || sy < 0 || sy >= H) continue;  // stays black
        const unsigned char* source = capture.Row(H - 1 - sy);
        for (std::int32_t col = 0; col < out.width(); ++col) {
            const std::int32_t sx = scale.PixelAt(offsets.left + col, 0).x - captured.left;
            if (sx < 0 || sx >= W) continue;
            std::memcpy(line + 3 * col, source + 3 * sx, 3);
        }
    }
    return out;
}

std::optional<ScreenImage> CaptureAtHundred(platform::Desktop& desktop, platform::WindowId window,
                                            const PageScale& scale, const platform::Rect& offsets) {
    const platform::Rect rect = scale.WindowRect(offsets);
    const WindowCapture capture = CaptureWindowRegion(desktop, window, rect);
    if (!capture.success) return std::nullopt;
    return ResampleToHundred(capture.picture, rect, scale, offsets);
}

}  // namespace quillrush
