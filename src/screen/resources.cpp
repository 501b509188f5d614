#include "screen/resources.h"

#include <algorithm>

#include "screen/embedded_bitmaps.h"

namespace quillrush {

std::span<const unsigned char> EmbeddedBitmap(int id) {
    const embedded::BitmapEntry* begin = embedded::kBitmaps;
    const embedded::BitmapEntry* end = begin + embedded::kBitmapCount;
    const auto it = std::lower_bound(begin, end, id, [](const embedded::BitmapEntry& e, int v) { return e.id < v; });
    if (it == end || it->id != id) return {};
    return {it->data, it->size};
}

std::span<const int> EmbeddedBitmapIds() { return {embedded::kBitmapIds, embedded::kBitmapCount}; }

std::optional<ScreenImage> LoadTemplate(int id) {
    const std::span<const unsigned char> bytes = EmbeddedBitmap(id);
    if (bytes.empty()) return std::nullopt;
    return ReadBmp(bytes);
}

}  // namespace quillrush
