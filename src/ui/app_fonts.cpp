#include "ui/app_fonts.h"

#include <QFontMetrics>

namespace quillrush {

QFont CellHeightFont(const char* family, int cellHeight, QFont::Weight weight) {
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(weight);
    // Line heights grow with the size, so the first that fits is the largest.
    for (int size = cellHeight; size > 1; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= cellHeight) return font;
    }
    font.setPixelSize(1);
    return font;
}

QFont DialogFont() { return CellHeightFont(kSansFamily, 13, QFont::Normal); }
QFont LetterFont() { return CellHeightFont(kSansFamily, 23, QFont::Black); }
QFont BoxFont() { return CellHeightFont(kSansFamily, 15, QFont::Black); }
QFont StatusFont() { return CellHeightFont(kSansFamily, 16, QFont::Bold); }

}  // namespace quillrush
