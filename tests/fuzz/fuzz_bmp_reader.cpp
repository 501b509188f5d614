// Feeds arbitrary bytes to the BMP reader and checks what every picture it
// accepts must satisfy: a valid size and depth, a block that matches its
// header, and a file written from it that reads back byte for byte. Then
// runs the reader's callers' pixel work over it (two-colour reduction and a
// search), which must stay inside the picture.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "screen/screen_image.h"
#include "screen/template_search.h"

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

std::uint64_t Magnitude(const std::uint8_t* p) {
    const std::uint32_t raw = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                              (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    const std::int64_t value = static_cast<std::int32_t>(raw);
    return static_cast<std::uint64_t>(value < 0 ? -value : value);
}

// The picture size the file's header claims, in pixels; 0 without a header.
std::uint64_t ClaimedPixels(const std::uint8_t* data, std::size_t size) {
    return size < 26 ? 0 : Magnitude(data + 18) * Magnitude(data + 22);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillrush;
    // A compressed file of a few bytes may describe a picture of many
    // megabytes, read by the same code as a small one; reading those only
    // slows the fuzzer down. Absurd sizes stay in: they must be refused
    // before anything is allocated.
    const std::uint64_t claimed = ClaimedPixels(data, size);
    if (claimed > (1u << 20) && claimed < (1ull << 28)) return 0;
    const std::optional<ScreenImage> picture = ReadBmp(std::span<const unsigned char>(data, size));
    if (!picture) return 0;

    Check(!picture->Empty(), "an accepted picture is not empty");
    Check(picture->width() >= 1 && picture->height() >= 1, "size at least 1 x 1");
    const int depth = picture->bitsPerPixel();
    Check(depth == 1 || depth == 4 || depth == 8 || depth == 24, "depth 1, 4, 8 or 24");
    Check(picture->paletteSize() == (depth == 24 ? 0u : (1u << depth)), "palette size follows the depth");
    Check(picture->rowStride() % 4 == 0 &&
              picture->rowStride() >= (static_cast<std::uint64_t>(picture->width()) * depth + 7) / 8,
          "rows padded to four bytes and wide enough");
    Check(picture->pixelBlock().size() == ScreenImage::kHeaderSize + 4 * picture->paletteSize() + picture->imageSize(),
          "block is header, palette and rows");

    const std::vector<unsigned char> file = EncodeBmp(*picture);
    const std::optional<ScreenImage> again = ReadBmp(std::span<const unsigned char>(file));
    Check(again.has_value(), "a written picture reads back");
    const auto a = again->pixelBlock();
    const auto b = picture->pixelBlock();
    Check(std::equal(a.begin(), a.end(), b.begin(), b.end()), "and reads back byte for byte");

    // Pixel work on every depth, kept small so each input stays quick.
    if (static_cast<std::uint64_t>(picture->width()) * picture->height() <= 64 * 64) {
        const std::optional<ScreenImage> reduced =
            ReduceToTwoColours(*picture, MakeColour(148, 0, 214), MakeColour(255, 255, 255), 8);
        Check(reduced.has_value() && reduced->width() == picture->width() && reduced->height() == picture->height(),
              "reduction keeps the size");
        const std::optional<platform::Point> whole = FindTemplate(*picture, *picture);
        Check(whole == platform::Point{picture->width() / 2, picture->height() / 2}, "a picture is found in itself");
    }
    return 0;
}
