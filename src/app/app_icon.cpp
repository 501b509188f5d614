#include "app/app_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "ui/app_fonts.h"

namespace quillrush {

QPixmap AppIconPicture(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = size / 16.0;
    const QRectF tile(inset, inset, size - 2 * inset, size - 2 * inset);
    QLinearGradient wood(tile.topLeft(), tile.bottomRight());
    wood.setColorAt(0, QColor(214, 160, 98));
    wood.setColorAt(1, QColor(150, 94, 44));
    painter.setPen(QPen(QColor(74, 44, 20), size / 16.0));
    painter.setBrush(wood);
    painter.drawRoundedRect(tile, size / 6.0, size / 6.0);
    painter.setPen(QColor(250, 238, 210));
    QFont font = CellHeightFont(kSansFamily, size * 3 / 4, QFont::Black);
    painter.setFont(font);
    painter.drawText(tile, Qt::AlignCenter, QStringLiteral("Q"));
    return picture;
}

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) icon.addPixmap(AppIconPicture(size));
    return icon;
}

}  // namespace quillrush
