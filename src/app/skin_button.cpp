#include "app/skin_button.h"

#include <QPainter>
#include <QPen>

#include "ui/skin_bitmaps.h"

namespace quillrush {

CSkinButton::CSkinButton(int id, const QString& caption, LookSource looks, QWidget* parent)
    : QPushButton(caption, parent), id_(id), looks_(std::move(looks)) {
    setObjectName(QString::number(id));
    // Enter in the dialog must never press a skinned button by itself.
    setAutoDefault(false);
    setDefault(false);
    setMouseTracking(true);
    // The keyboard reaches it by Tab; a click leaves the focus where it was,
    // so the picture a click shows is the skin's own.
    setFocusPolicy(Qt::TabFocus);
}

void CSkinButton::SetHovered(bool hovered) {
    if (hovered_ == hovered) return;
    hovered_ = hovered;
    update();
}

int CSkinButton::CurrentLook() const {
    if (isDown()) return kButtonLookPressed;
    return hovered_ ? kButtonLookHovered : kButtonLookNormal;
}

QPixmap CSkinButton::LookBitmap() const {
    if (!looks_) return {};
    const int look = CurrentLook();
    QPixmap bitmap = looks_(look);
    // A missing hovered look leaves the button as it was.
    if (bitmap.isNull() && look == kButtonLookHovered) bitmap = looks_(kButtonLookNormal);
    return bitmap;
}

bool CSkinButton::DrawsBitmap() const { return !LookBitmap().isNull(); }

void CSkinButton::paintEvent(QPaintEvent* event) {
    const QPixmap bitmap = LookBitmap();
    if (bitmap.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    // The bitmap at its own size; the disabled state keeps the look.
    QPainter painter(this);
    painter.drawPixmap(0, 0, bitmap);
    if (hasFocus()) {
        // The keyboard's place: black dashes on white inside the picture,
        // seen on the light and the dark parts of any skin alike.
        const QRect inside = QRect(QPoint(0, 0), bitmap.size().boundedTo(size())).adjusted(3, 3, -4, -4);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(inside);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(inside);
    }
}

}  // namespace quillrush
