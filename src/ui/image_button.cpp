#include "ui/image_button.h"

#include <QApplication>
#include <QPainter>
#include <QPen>

namespace quillrush {
namespace {

// A drag with the left button alone leaves the hover face as it is, so a
// button pressed and dragged off does not flicker.
bool LeftButtonAlone() {
    return QApplication::mouseButtons() == Qt::LeftButton &&
           !(QApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
}

}  // namespace

CImageButton::CImageButton(int id, const QString& caption, QPixmap strip, QWidget* parent)
    : QPushButton(caption, parent), id_(id), strip_(std::move(strip)) {
    setObjectName(QString::number(id));
    setAutoDefault(false);
    setDefault(false);
    if (DrawsBitmap()) setToolTip(caption);
}

int CImageButton::CurrentFrame() const {
    if (isDown()) return kImageFramePressed;
    return hovered_ ? kImageFrameHovered : kImageFrameNormal;
}

QPixmap CImageButton::Frame(int index) const {
    if (strip_.isNull() || index < 0 || index >= kImageFrameCount) return {};
    const int height = strip_.height() / kImageFrameCount;
    return strip_.copy(0, index * height, strip_.width(), height);
}

void CImageButton::paintEvent(QPaintEvent* event) {
    if (!DrawsBitmap()) {
        QPushButton::paintEvent(event);
        return;
    }
    // The frame at its own size at the top-left corner, never stretched.
    QPainter painter(this);
    const QPixmap frame = Frame(CurrentFrame());
    painter.drawPixmap(0, 0, frame);
    if (hasFocus()) {
        // The keyboard's place: a dotted frame in the text colour inside the
        // picture, whatever the style would draw.
        const QRect inside = QRect(QPoint(0, 0), frame.size().boundedTo(size())).adjusted(2, 2, -3, -3);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(inside);
    }
}

void CImageButton::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    if (!LeftButtonAlone()) SetHovered(true);
}

void CImageButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    if (!LeftButtonAlone()) SetHovered(false);
}

void CImageButton::SetHovered(bool hovered) {
    if (hovered_ == hovered) return;
    hovered_ = hovered;
    update();
}

}  // namespace quillrush
