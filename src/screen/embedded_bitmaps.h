#pragma once
// The table that the build generates from resources/bitmaps (see
// resources/embed_bitmaps.cmake). Read it through screen/resources.h.

#include <cstddef>

namespace quillrush::embedded {

struct BitmapEntry {
    int id;
    const unsigned char* data;
    std::size_t size;
};

extern const BitmapEntry kBitmaps[];  // sorted by id
extern const int kBitmapIds[];        // the same ids, for EmbeddedBitmapIds
extern const std::size_t kBitmapCount;

}  // namespace quillrush::embedded
