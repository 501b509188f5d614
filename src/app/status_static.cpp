#include "app/status_static.h"

#include <QPainter>
#include <QPixmap>

#include "ui/app_fonts.h"

namespace quillrush {
namespace {

// Behind the text when the skin bitmap is missing: dark enough for white text.
constexpr QRgb kPlainStrip = 0x4A2F1C;

}  // namespace

CMyStatusStatic::CMyStatusStatic(QWidget* parent) : QWidget(parent) {
    setObjectName("1000");
    // The paint covers every pixel: nothing to erase first, so no flashing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(StatusFont());
}

void CMyStatusStatic::SetBackgroundBitmap(const QPixmap* background) {
    background_ = background;
    update();
}

void CMyStatusStatic::SetText(const std::string& text) {
    text_ = text;
    repaint();
}

void CMyStatusStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, QColor(kPlainStrip));
    // A plain copy from the bitmap's top-left corner, never stretched.
    if (background_ && !background_->isNull()) painter.drawPixmap(QPoint(0, 0), *background_, client);
    painter.setPen(Qt::white);
    // drawText with a QString never interprets markup.
    painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, QString::fromUtf8(text_.data(), static_cast<qsizetype>(text_.size())));
}

}  // namespace quillrush
