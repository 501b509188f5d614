#include "editor/editor_status_area.h"

#include <QPainter>

namespace quillrush {
namespace {

const QColor kBackground(128, 0, 0);

}  // namespace

EditorStatusArea::EditorStatusArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void EditorStatusArea::SetText(const std::string& text) {
    text_ = text;
    repaint();
}

void EditorStatusArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
                     QString::fromUtf8(text_.data(), static_cast<qsizetype>(text_.size())));
}

}  // namespace quillrush
