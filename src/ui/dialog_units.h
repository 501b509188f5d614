#pragma once
// Dialog units to pixels. The dialog is laid out in the units of an 8-point
// sans-serif dialog font at 96 dpi, whose base units are 6 by 13 pixels per
// 4 by 8 dialog units. Corners are converted one by one and rounded half away
// from zero, the way the layout was measured, so neighbouring controls keep
// their exact spacing.

#include <QRect>

namespace quillrush {

// a * b / c rounded to the nearest integer, halves away from zero.
constexpr int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : -((-product + half) / c));
}

constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

constexpr int DluToPixelsX(int units) { return MulDiv(units, kBaseUnitX, 4); }
constexpr int DluToPixelsY(int units) { return MulDiv(units, kBaseUnitY, 8); }

// A rectangle given as left, top, width, height in dialog units.
struct DluRect {
    int left, top, width, height;
};

inline QRect DluToPixels(DluRect r) {
    const int left = DluToPixelsX(r.left);
    const int top = DluToPixelsY(r.top);
    const int right = DluToPixelsX(r.left + r.width);
    const int bottom = DluToPixelsY(r.top + r.height);
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace quillrush
