#include "screen/screen_image.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

namespace quillrush {
namespace {

// Pictures larger than this are refused rather than allocated: no capture or
// resource comes near it, and it keeps size arithmetic far from overflow.
constexpr std::uint64_t kMaxImageBytes = 1ull << 30;

// A file may describe at most this many bytes of pixels: far more than any
// screenshot, and it keeps a compressed file of a few bytes from making the
// reader allocate and paint a gigabyte.
constexpr std::uint64_t kMaxFileImageBytes = 256ull << 20;

void PutU16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void PutU32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
std::uint16_t GetU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t GetU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t GetI32(const unsigned char* p) { return static_cast<std::int32_t>(GetU32(p)); }

// 64-bit: a width near the 32-bit limit must not wrap to a small stride.
std::uint64_t StrideFor(std::int64_t width, int bitsPerPixel) {
    return static_cast<std::uint64_t>((width * bitsPerPixel + 31) / 32 * 4);
}

}  // namespace

bool ScreenImage::Create(std::int32_t width, std::int32_t height, int bitsPerPixel) {
    Release();
    if (width < 1 || height < 1) return false;
    const int depth = bitsPerPixel <= 1 ? 1 : bitsPerPixel <= 4 ? 4 : bitsPerPixel <= 8 ? 8 : 24;
    const std::uint32_t entries = depth == 24 ? 0 : (1u << depth);
    const std::uint64_t stride = StrideFor(width, depth);
    const std::uint64_t image = stride * static_cast<std::uint64_t>(height);
    if (image > kMaxImageBytes) return false;
    try {
        pixelBlock_.assign(kHeaderSize + 4 * entries + image, 0);
    } catch (const std::bad_alloc&) {
        pixelBlock_.clear();
        return false;
    }
    width_ = width;
    height_ = height;
    bitsPerPixel_ = depth;
    paletteSize_ = entries;
    rowStride_ = static_cast<std::uint32_t>(stride);

    unsigned char* h = pixelBlock_.data();
    PutU32(h + 0, kHeaderSize);
    PutU32(h + 4, static_cast<std::uint32_t>(width));
    PutU32(h + 8, static_cast<std::uint32_t>(height));  // positive: rows stored bottom-up
    PutU16(h + 12, 1);
    PutU16(h + 14, static_cast<std::uint16_t>(depth));
    PutU32(h + 16, 0);  // uncompressed
    PutU32(h + 20, static_cast<std::uint32_t>(image));
    PutU32(h + 24, 3780);  // 96 dots per inch
    PutU32(h + 28, 3780);
    PutU32(h + 32, entries);
    PutU32(h + 36, 0);
    return true;
}

void ScreenImage::Release() {
    pixelBlock_.clear();
    pixelBlock_.shrink_to_fit();
    width_ = height_ = 0;
    bitsPerPixel_ = 0;
    paletteSize_ = rowStride_ = 0;
    nearestCache_ = {};
}

unsigned char* ScreenImage::bits() {
    return Empty() ? nullptr : pixelBlock_.data() + kHeaderSize + 4 * paletteSize_;
}
const unsigned char* ScreenImage::bits() const {
    return Empty() ? nullptr : pixelBlock_.data() + kHeaderSize + 4 * paletteSize_;
}

Rgb ScreenImage::PaletteEntry(std::uint32_t index) const {
    if (index >= paletteSize_) return {};
    const unsigned char* e = palette() + 4 * index;
    return {e[2], e[1], e[0]};
}

void ScreenImage::SetPaletteEntry(std::uint32_t index, Colour colour) {
    if (index >= paletteSize_) return;
    unsigned char* e = palette() + 4 * index;
    e[0] = static_cast<unsigned char>(BlueOf(colour));
    e[1] = static_cast<unsigned char>(GreenOf(colour));
    e[2] = static_cast<unsigned char>(RedOf(colour));
    e[3] = 0;
    nearestCache_.valid = false;
}

Rgb ScreenImage::PixelColor(std::int32_t x, std::int32_t y) const {
    const unsigned char* row = Row(y);
    switch (bitsPerPixel_) {
    case 24: {
        const unsigned char* p = row + 3 * static_cast<std::size_t>(x);
        return {p[2], p[1], p[0]};
    }
    case 8:
        return PaletteEntry(row[x]);
    case 4:
        return PaletteEntry((x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4));
    default:
        return PaletteEntry((row[x / 8] >> (7 - (x & 7))) & 1);
    }
}

void ScreenImage::SetPixelColor(std::int32_t x, std::int32_t y, Colour colour) {
    if (Empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    unsigned char* row = Row(y);
    if (bitsPerPixel_ == 24) {
        unsigned char* p = row + 3 * static_cast<std::size_t>(x);
        p[0] = static_cast<unsigned char>(BlueOf(colour));
        p[1] = static_cast<unsigned char>(GreenOf(colour));
        p[2] = static_cast<unsigned char>(RedOf(colour));
        return;
    }
    const std::uint32_t index = NearestPaletteIndex(colour);
    if (bitsPerPixel_ == 8) {
        row[x] = static_cast<unsigned char>(index);
    } else if (bitsPerPixel_ == 4) {
        unsigned char& b = row[x / 2];
        b = (x & 1) ? static_cast<unsigned char>((b & 0xF0) | index) : static_cast<unsigned char>((b & 0x0F) | (index << 4));
    } else {
        const unsigned char bit = static_cast<unsigned char>(0x80 >> (x & 7));
        unsigned char& b = row[x / 8];
        b = index ? static_cast<unsigned char>(b | bit) : static_cast<unsigned char>(b & ~bit);
    }
}

std::uint32_t ScreenImage::NearestPaletteIndex(Colour colour) {
    if (nearestCache_.valid && nearestCache_.colour == colour) return nearestCache_.index;
    const std::uint32_t important = GetU32(pixelBlock_.data() + 36);
    const std::uint32_t count = important != 0 ? std::min(important, paletteSize_) : paletteSize_;
    std::int64_t bestDistance = 200000;
    std::uint32_t best = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Rgb e = PaletteEntry(i);
        const std::int64_t dr = e.red - RedOf(colour);
        const std::int64_t dg = e.green - GreenOf(colour);
        const std::int64_t db = e.blue - BlueOf(colour);
        const std::int64_t distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            if (distance == 0) break;
        }
    }
    nearestCache_ = {colour, best, true};
    return best;
}

std::optional<ScreenImage> ReduceToTwoColours(const ScreenImage& picture, Colour key, Colour other, int tolerance) {
    if (picture.Empty()) return std::nullopt;
    ScreenImage out = picture;
    const int keyRed = RedOf(key);
    const int keyGreen = GreenOf(key);
    const int keyBlue = BlueOf(key);
    auto isKey = [&](int red, int green, int blue) {
        return blue >= keyBlue - tolerance && blue <= keyBlue + tolerance && green >= keyGreen - tolerance &&
               green <= keyGreen + tolerance && red >= keyRed - tolerance && red <= keyRed + tolerance;
    };
    if (out.bitsPerPixel() == 24) {
        const unsigned char keyBytes[3] = {static_cast<unsigned char>(keyBlue), static_cast<unsigned char>(keyGreen),
                                           static_cast<unsigned char>(keyRed)};
        const unsigned char otherBytes[3] = {static_cast<unsigned char>(BlueOf(other)),
                                             static_cast<unsigned char>(GreenOf(other)),
                                             static_cast<unsigned char>(RedOf(other))};
        for (std::int32_t y = out.height() - 1; y >= 0; --y) {
            unsigned char* p = out.Row(y);
            for (std::int32_t x = 0; x < out.width(); ++x, p += 3) {
                std::memcpy(p, isKey(p[2], p[1], p[0]) ? keyBytes : otherBytes, 3);
            }
        }
    } else {
        for (std::int32_t y = out.height() - 1; y >= 0; --y) {
            for (std::int32_t x = 0; x < out.width(); ++x) {
                const Rgb c = out.PixelColor(x, y);
                out.SetPixelColor(x, y, isKey(c.red, c.green, c.blue) ? key : other);
            }
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// BMP files

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kBitfields = 3;

// Expands RLE8 data into a 24-bit picture through the file's palette. Pixels
// that the data skips keep palette entry 0, as the format prescribes.
bool DecodeRle8(std::span<const unsigned char> data, const std::vector<Rgb>& palette, ScreenImage& out) {
    // Background first, one row painted and copied: a few bytes of data may
    // describe a large picture that is nearly all background.
    const Rgb background = palette.empty() ? Rgb{} : palette[0];
    unsigned char* first = out.Row(0);
    for (std::int32_t x = 0; x < out.width(); ++x) {
        first[3 * x] = background.blue;
        first[3 * x + 1] = background.green;
        first[3 * x + 2] = background.red;
    }
    for (std::int32_t y = 1; y < out.height(); ++y) std::memcpy(out.Row(y), first, out.rowStride());
    auto put = [&](std::int32_t x, std::int32_t y, unsigned index) {
        if (index >= palette.size()) return false;
        const Rgb c = palette[index];
        out.SetPixelColor(x, y, MakeColour(c.red, c.green, c.blue));
        return true;
    };
    std::size_t i = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;  // stored row, bottom line first
    while (i + 1 < data.size()) {
        const unsigned count = data[i];
        const unsigned value = data[i + 1];
        i += 2;
        if (count > 0) {
            for (unsigned k = 0; k < count; ++k, ++x) {
                if (x >= out.width() || y >= out.height() || !put(x, y, value)) return false;
            }
        } else if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            return true;
        } else if (value == 2) {  // delta
            if (i + 1 >= data.size()) return false;
            x += data[i];
            y += data[i + 1];
            i += 2;
        } else {  // absolute run, padded to a 16-bit boundary
            if (i + value > data.size()) return false;
            for (unsigned k = 0; k < value; ++k, ++x) {
                if (x >= out.width() || y >= out.height() || !put(x, y, data[i + k])) return false;
            }
            i += value + (value & 1);
        }
        if (y > out.height()) return false;
    }
    return y >= out.height() - 1;  // data that ends without a marker is accepted once every line came
}

struct MaskChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    bool Valid() const { return mask != 0 && bits <= 8; }
    std::uint8_t From(std::uint32_t pixel) const {
        const std::uint32_t v = (pixel & mask) >> shift;
        return static_cast<std::uint8_t>(bits == 8 ? v : (v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
    }
};

MaskChannel ChannelOf(std::uint32_t mask) {
    MaskChannel c;
    c.mask = mask;
    if (mask == 0) return c;
    while (!((mask >> c.shift) & 1)) ++c.shift;
    while (c.shift + c.bits < 32 && ((mask >> (c.shift + c.bits)) & 1)) ++c.bits;
    return c;
}

}  // namespace

std::optional<ScreenImage> ReadBmp(std::span<const unsigned char> bytes) {
    if (bytes.size() < kFileHeaderSize + ScreenImage::kHeaderSize) return std::nullopt;
    const unsigned char* file = bytes.data();
    if (file[0] != 'B' || file[1] != 'M') return std::nullopt;
    const std::uint32_t dataOffset = GetU32(file + 10);
    const unsigned char* info = file + kFileHeaderSize;
    const std::uint32_t infoSize = GetU32(info);
    if (infoSize < ScreenImage::kHeaderSize || kFileHeaderSize + infoSize > bytes.size()) return std::nullopt;
    const std::int32_t width = GetI32(info + 4);
    const std::int32_t rawHeight = GetI32(info + 8);
    const std::uint16_t planes = GetU16(info + 12);
    const int depth = GetU16(info + 14);
    const std::uint32_t compression = GetU32(info + 16);
    std::uint32_t colours = GetU32(info + 32);
    if (width < 1 || rawHeight == 0 || rawHeight == INT32_MIN || planes != 1) return std::nullopt;
    const bool topDown = rawHeight < 0;
    const std::int32_t height = topDown ? -rawHeight : rawHeight;

    const bool paletted = depth == 1 || depth == 4 || depth == 8;
    if (!paletted && depth != 24 && depth != 32) return std::nullopt;
    if (compression == kRle8 ? (depth != 8 || topDown)
                             : compression == kBitfields ? depth != 32 : compression != kRgb) {
        return std::nullopt;
    }

    // The palette (or the bit masks of a 40-byte header) follows the header.
    std::size_t tableAt = kFileHeaderSize + infoSize;
    std::vector<Rgb> palette;
    if (paletted) {
        const std::uint32_t maxColours = 1u << depth;
        if (colours == 0 || colours > maxColours) colours = maxColours;
        if (tableAt + 4ull * colours > bytes.size()) return std::nullopt;
        for (std::uint32_t i = 0; i < colours; ++i) {
            const unsigned char* e = file + tableAt + 4 * i;
            palette.push_back({e[2], e[1], e[0]});
        }
    }
    MaskChannel red = ChannelOf(0x00FF0000);
    MaskChannel green = ChannelOf(0x0000FF00);
    MaskChannel blue = ChannelOf(0x000000FF);
    if (compression == kBitfields) {
        const std::size_t masksAt = infoSize >= 52 ? kFileHeaderSize + ScreenImage::kHeaderSize : tableAt;
        if (masksAt + 12 > bytes.size()) return std::nullopt;
        red = ChannelOf(GetU32(file + masksAt));
        green = ChannelOf(GetU32(file + masksAt + 4));
        blue = ChannelOf(GetU32(file + masksAt + 8));
        if (!red.Valid() || !green.Valid() || !blue.Valid()) return std::nullopt;
    }
    if (dataOffset > bytes.size()) return std::nullopt;
    const std::span<const unsigned char> data = bytes.subspan(dataOffset);

    const int outDepth = (compression == kRle8 || depth == 32) ? 24 : depth;
    if (StrideFor(width, outDepth) * static_cast<std::uint64_t>(height) >
        kMaxFileImageBytes) {
        return std::nullopt;
    }

    ScreenImage out;
    if (compression == kRle8) {
        if (!out.Create(width, height, 24)) return std::nullopt;
        if (!DecodeRle8(data, palette, out)) return std::nullopt;
        return out;
    }

    const std::uint64_t stride = StrideFor(width, depth);
    if (stride * static_cast<std::uint64_t>(height) > data.size()) return std::nullopt;
    if (!out.Create(width, height, depth == 32 ? 24 : depth)) return std::nullopt;
    for (std::uint32_t i = 0; i < palette.size(); ++i) {
        out.SetPaletteEntry(i, MakeColour(palette[i].red, palette[i].green, palette[i].blue));
    }
    for (std::int32_t row = 0; row < height; ++row) {
        const unsigned char* src = data.data() + stride * static_cast<std::uint64_t>(row);
        unsigned char* dst = out.Row(topDown ? height - 1 - row : row);
        if (depth != 32) {
            std::memcpy(dst, src, out.rowStride());
            continue;
        }
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t pixel = GetU32(src + 4 * static_cast<std::size_t>(x));
            dst[3 * x] = blue.From(pixel);
            dst[3 * x + 1] = green.From(pixel);
            dst[3 * x + 2] = red.From(pixel);
        }
    }
    return out;
}

std::optional<ScreenImage> ReadBmp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return ReadBmp(std::span<const unsigned char>(bytes));
}

std::vector<unsigned char> EncodeBmp(const ScreenImage& picture) {
    if (picture.Empty()) return {};
    const std::span<const unsigned char> block = picture.pixelBlock();
    std::vector<unsigned char> out(kFileHeaderSize + block.size());
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out.data() + 2, static_cast<std::uint32_t>(out.size()));
    PutU32(out.data() + 10,
           static_cast<std::uint32_t>(kFileHeaderSize + ScreenImage::kHeaderSize + 4 * picture.paletteSize()));
    std::copy(block.begin(), block.end(), out.begin() + kFileHeaderSize);
    return out;
}

bool WriteBmp(const ScreenImage& picture, const std::filesystem::path& path) {
    const std::vector<unsigned char> bytes = EncodeBmp(picture);
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace quillrush
