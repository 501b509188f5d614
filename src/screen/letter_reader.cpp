#include "screen/letter_reader.h"

#include "screen/template_search.h"
#include "screen/window_capture.h"

namespace quillrush {

char ReadTilePicture(const ScreenImage& tile, BoardLayout layout) {
    const LayoutReading reading = ReadingFor(layout);
    const std::optional<ScreenImage> reduced = ReduceToTwoColours(tile, reading.key, kNonLetterColour, kLetterTolerance);
    if (!reduced) return reading.unread;
    for (const Glyph& glyph : *reading.glyphs) {
        if (FindTemplateInBitmap(*reduced, glyph.id)) return glyph.letter;
    }
    return reading.unread;
}

char ReadTile(platform::Desktop& desktop, platform::WindowId window, const platform::Rect& rect, BoardLayout layout) {
    const WindowCapture capture = CaptureWindowRegion(desktop, window, rect);
    if (!capture.success) return ReadingFor(layout).unread;
    return ReadTilePicture(capture.picture, layout);
}

}  // namespace quillrush
