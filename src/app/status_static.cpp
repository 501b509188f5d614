#include "app/status_static.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

#include "ui/app_fonts.h"

namespace quillrush {
namespace {

// Behind the text when the skin bitmap is missing: dark enough for white text.
constexpr QRgb kPlainStrip = 0x4A2F1C;
// The status bitmap is a log whose cut ends take this many pixels at either
// side; text stays between them.
constexpr int kEndCap = 18;
// A text too wide for the log is drawn smaller, down to this size, and then
// cut with an ellipsis.
constexpr int kSmallestPixelSize = 9;

// Screen readers see a status bar whose name is the line's text, and hear
// of every change (a status bar's name changes are what they announce).
class StatusAccessible : public QAccessibleWidget {
public:
    explicit StatusAccessible(CMyStatusStatic* status) : QAccessibleWidget(status, QAccessible::StatusBar) {}
    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
        const std::string& line = static_cast<const CMyStatusStatic*>(widget())->Text();
        return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())).trimmed();
    }
};

QAccessibleInterface* StatusAccessibleFactory(const QString& key, QObject* object) {
    if (key != QLatin1String(CMyStatusStatic::staticMetaObject.className())) return nullptr;
    return new StatusAccessible(static_cast<CMyStatusStatic*>(object));
}

}  // namespace

CMyStatusStatic::CMyStatusStatic(QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(StatusAccessibleFactory);
        return true;
    }();
    (void)installed;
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
    // A text cut to fit the log can still be read whole as a tooltip.
    const QString whole = QString::fromUtf8(text_.data(), static_cast<qsizetype>(text_.size()));
    QFont smallest = font();
    smallest.setPixelSize(kSmallestPixelSize);
    const bool cut = QFontMetrics(smallest).horizontalAdvance(whole) > width() - 2 * kEndCap;
    setToolTip(cut ? whole : QString());
    repaint();
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void CMyStatusStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, QColor(kPlainStrip));
    // A plain copy from the bitmap's top-left corner, never stretched.
    if (background_ && !background_->isNull()) painter.drawPixmap(QPoint(0, 0), *background_, client);
    painter.setPen(Qt::white);
    const QRect area = client.adjusted(kEndCap, 0, -kEndCap, 0);
    QString text = QString::fromUtf8(text_.data(), static_cast<qsizetype>(text_.size()));
    QFont shown = font();
    while (shown.pixelSize() > kSmallestPixelSize && QFontMetrics(shown).horizontalAdvance(text) > area.width())
        shown.setPixelSize(shown.pixelSize() - 1);
    text = QFontMetrics(shown).elidedText(text, Qt::ElideRight, area.width());
    painter.setFont(shown);
    // drawText with a QString never interprets markup.
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text);
}

}  // namespace quillrush
