#pragma once
// The resource catalogue as the tests know it: template ids and sizes, and
// the two glyph sets in the reader's test order. Shared by the art tests and
// the end-to-end board checker.

#include <cstdint>
#include <vector>

#include "screen/screen_image.h"

namespace quillrush::testing_art {

struct Size {
    std::int32_t width;
    std::int32_t height;
};

struct Catalogued {
    int id;
    Size size;
};

// Anchor, labels and buttons (primary and alternate of each pair).
inline const std::vector<Catalogued> kTemplates = {
    {200, {8, 6}},   {229, {23, 9}}, {260, {13, 9}},  {230, {20, 9}},  {259, {17, 9}},
    {227, {78, 17}}, {258, {27, 8}}, {228, {29, 18}}, {257, {17, 17}},
};

struct Glyph {
    char letter;
    int id;
    Size size;
    bool part;
};

struct GlyphSet {
    int number;
    Colour key;
    Size tile;             // the tile rectangle the reader captures
    std::vector<Glyph> order;  // the reader's test order
};

inline const GlyphSet kSet1 = {
    1, MakeColour(148, 0, 214), {45, 40},
    {{'A', 139, {25, 26}, false}, {'E', 144, {19, 26}, false}, {'C', 142, {22, 12}, true},
     {'D', 143, {21, 26}, false}, {'B', 141, {13, 26}, true},  {'F', 145, {17, 26}, false},
     {'G', 146, {14, 20}, true},  {'H', 147, {20, 26}, false}, {'I', 148, {7, 28}, false},
     {'J', 149, {16, 22}, true},  {'K', 150, {22, 26}, false}, {'L', 151, {18, 26}, false},
     {'M', 152, {23, 26}, false}, {'N', 153, {20, 26}, false}, {'O', 154, {24, 26}, false},
     {'P', 155, {19, 26}, false}, {'Q', 163, {25, 28}, false}, {'R', 156, {23, 26}, false},
     {'S', 158, {21, 13}, true},  {'T', 138, {21, 26}, false}, {'U', 159, {20, 19}, true},
     {'V', 160, {25, 26}, false}, {'W', 161, {35, 26}, false}, {'X', 162, {22, 26}, false},
     {'Y', 157, {23, 26}, false}, {'Z', 140, {21, 27}, false}}};

inline const GlyphSet kSet2 = {
    2, MakeColour(0, 0, 0), {41, 37},
    {{'A', 232, {23, 24}, false}, {'B', 251, {14, 24}, true},  {'C', 233, {21, 10}, true},
     {'D', 234, {20, 24}, false}, {'E', 235, {18, 24}, false}, {'F', 236, {16, 24}, false},
     {'G', 237, {14, 18}, true},  {'H', 238, {19, 24}, false}, {'I', 239, {7, 26}, false},
     {'J', 254, {15, 20}, true},  {'K', 253, {21, 24}, false}, {'L', 252, {17, 24}, false},
     {'M', 240, {23, 24}, false}, {'N', 241, {19, 24}, false}, {'O', 242, {23, 12}, true},
     {'P', 243, {18, 24}, false}, {'Q', 256, {9, 18}, true},   {'R', 244, {22, 24}, false},
     {'S', 245, {19, 11}, true},  {'T', 246, {19, 24}, false}, {'U', 250, {19, 24}, false},
     {'V', 255, {21, 24}, false}, {'W', 249, {31, 24}, false}, {'X', 248, {20, 24}, false},
     {'Y', 231, {21, 24}, false}, {'Z', 247, {19, 24}, false}}};

}  // namespace quillrush::testing_art
