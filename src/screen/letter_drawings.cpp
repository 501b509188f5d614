#include "screen/letter_drawings.h"

#include <array>
#include <span>

namespace quillrush {
namespace {

// Read once: the drawings are constant and small (52 pictures).
struct DrawingTable {
    std::array<std::array<std::optional<ScreenImage>, 26>, 2> pictures;
    DrawingTable() {
        for (std::size_t i = 0; i < embedded::kDrawingCount; ++i) {
            const embedded::DrawingEntry& e = embedded::kDrawings[i];
            if (e.set < 1 || e.set > 2 || e.letter < 'A' || e.letter > 'Z') continue;
            pictures[static_cast<std::size_t>(e.set - 1)][static_cast<std::size_t>(e.letter - 'A')] =
                ReadBmp(std::span<const unsigned char>(e.data, e.size));
        }
    }
};

}  // namespace

const ScreenImage* FullLetterDrawing(int set, char letter) {
    static const DrawingTable table;
    if (set < 1 || set > 2 || letter < 'A' || letter > 'Z') return nullptr;
    const auto& picture = table.pictures[static_cast<std::size_t>(set - 1)][static_cast<std::size_t>(letter - 'A')];
    return picture ? &*picture : nullptr;
}

}  // namespace quillrush
