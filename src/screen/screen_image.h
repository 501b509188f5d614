#pragma once
// ScreenImage: one picture in the device-independent bitmap layout that the
// screen reader works on. The block is a 40-byte BITMAPINFOHEADER, the palette
// (four bytes per entry: blue, green, red, reserved) and the pixel rows, stored
// bottom-up and padded to four bytes; 24-bit pixels are blue, green, red.
// Keeping the platform's own layout means a capture, a resource and a BMP
// file all arrive byte for byte the same, and the search compares rows with
// memcmp.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace quillrush {

// A colour as the program names it: 0x00BBGGRR, red in the low byte.
using Colour = std::uint32_t;

constexpr Colour MakeColour(int red, int green, int blue) {
    return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

class ScreenImage {
public:
    static constexpr std::size_t kHeaderSize = 40;

    // Releases any previous picture, then allocates width x height pixels.
    // Depth: 0 or 1 -> 1; 2 to 4 -> 4; 5 to 8 -> 8; above 8 -> 24. Fails (and
    // leaves the picture empty) for a width or height below 1 or when memory
    // cannot be had. The palette is zeroed; pixel bytes are zeroed too.
    bool Create(std::int32_t width, std::int32_t height, int bitsPerPixel);
    void Release();
    bool Empty() const { return pixelBlock_.empty(); }

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    int bitsPerPixel() const { return bitsPerPixel_; }
    std::uint32_t paletteSize() const { return paletteSize_; }
    std::uint32_t rowStride() const { return rowStride_; }
    bool paletted() const { return paletteSize_ > 0; }

    // The whole block: header, palette, rows. Empty for an empty picture.
    std::span<const unsigned char> pixelBlock() const { return pixelBlock_; }
    // Stored row 0 (the bottom line); null for an empty picture.
    unsigned char* bits();
    const unsigned char* bits() const;
    // A stored row: 0 is the bottom line, height - 1 the top line.
    unsigned char* Row(std::int32_t storedRow) { return bits() + static_cast<std::size_t>(storedRow) * rowStride_; }
    const unsigned char* Row(std::int32_t storedRow) const {
        return bits() + static_cast<std::size_t>(storedRow) * rowStride_;
    }
    std::size_t imageSize() const { return static_cast<std::size_t>(rowStride_) * static_cast<std::size_t>(height_); }

    Rgb PaletteEntry(std::uint32_t index) const;
    void SetPaletteEntry(std::uint32_t index, Colour colour);

    // x from the left edge, y a stored-row index (0 is the bottom line).
    // PixelColor expects a point inside the picture; SetPixelColor ignores
    // points outside. Paletted pictures store the nearest palette entry.
    Rgb PixelColor(std::int32_t x, std::int32_t y) const;
    // The same with y from the top line, as screens count.
    Rgb PixelFromTop(std::int32_t x, std::int32_t y) const { return PixelColor(x, height_ - 1 - y); }
    void SetPixelColor(std::int32_t x, std::int32_t y, Colour colour);

private:
    unsigned char* palette() { return pixelBlock_.data() + kHeaderSize; }
    const unsigned char* palette() const { return pixelBlock_.data() + kHeaderSize; }
    std::uint32_t NearestPaletteIndex(Colour colour);

    std::vector<unsigned char> pixelBlock_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    int bitsPerPixel_ = 0;
    std::uint32_t paletteSize_ = 0;
    std::uint32_t rowStride_ = 0;
    // Last colour looked up in the palette: runs of one colour skip the search.
    struct NearestCache {
        Colour colour = 0;
        std::uint32_t index = 0;
        bool valid = false;
    } nearestCache_;
};

// A copy of `picture` in which every pixel whose red, green and blue each lie
// within `tolerance` of the key colour's (bounds inclusive) is exactly `key`
// and every other pixel exactly `other`. Paletted pictures get the nearest
// palette entries. Nothing for an empty picture.
std::optional<ScreenImage> ReduceToTwoColours(const ScreenImage& picture, Colour key, Colour other, int tolerance);

// BMP files. Reads uncompressed 1-, 4-, 8- and 24-bit files as they are,
// 32-bit files (plain or with the usual bit masks) and RLE8-compressed files
// expanded to 24 bits, bottom-up or top-down. Nothing for a file it cannot
// read or that is cut short.
std::optional<ScreenImage> ReadBmp(std::span<const unsigned char> bytes);
std::optional<ScreenImage> ReadBmp(const std::filesystem::path& path);

// The picture as an uncompressed BMP file: a 14-byte file header followed by
// the picture's block just as it lies. Empty for an empty picture.
std::vector<unsigned char> EncodeBmp(const ScreenImage& picture);
bool WriteBmp(const ScreenImage& picture, const std::filesystem::path& path);

}  // namespace quillrush
