#include "app/skin_button.h"

#include <QPainter>

#include "ui/skin_bitmaps.h"

namespace quillrush {

CSkinButton::CSkinButton(int id, const QString& caption, LookSource looks, QWidget* parent)
    : QPushButton(caption, parent), id_(id), looks_(std::move(looks)) {
    setObjectName(QString::number(id));
    // Enter in the dialog must never press a skinned button by itself.
    setAutoDefault(false);
    setDefault(false);
    setMouseTracking(true);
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
    // The bitmap at its own size; focus and disabled states keep the look.
    QPainter painter(this);
    painter.drawPixmap(0, 0, bitmap);
}

}  // namespace quillrush
