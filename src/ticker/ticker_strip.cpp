#include "ticker/ticker_strip.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace quillrush {
namespace {

constexpr QLatin1String kJoint(" ... ");

// The file is 8-bit text: UTF-8 when it reads as such, otherwise Latin-1,
// so that no byte is lost or replaced.
QString Decode(const std::string& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (utf8.hasError()) text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return text;
}

QStaticText PlainStaticText(const QString& text) {
    QStaticText staticText(text);
    staticText.setTextFormat(Qt::PlainText);  // a file from the network is never markup
    return staticText;
}

}  // namespace

TickerStrip::TickerStrip(QWidget& anchor, TickerStripConfig config)
    : QWidget(anchor.parentWidget()), anchor_(&anchor), config_(std::move(config)) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // the paint fills every pixel
    // Clicks reach whatever the strip covers, as if it were painted on it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(anchor.geometry());
    anchor.installEventFilter(this);

    SetText(BuildTickerText(config_.entries, config_.audienceKeys, 0, Now()));
    if (!text_.isEmpty()) {
        raise();
        show();
        update();
    }

    connect(&repaintTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(&rebuildTimer_, &QTimer::timeout, this, &TickerStrip::Rebuild);
    if (config_.runTimers) {
        repaintTimer_.start(kRepaintMs);
        rebuildTimer_.start(kRebuildMs);
    }
}

std::time_t TickerStrip::Now() const { return config_.clock ? config_.clock() : std::time(nullptr); }

void TickerStrip::Rebuild() {
    if (ending_) return;
    const std::string next = BuildTickerText(config_.entries, config_.audienceKeys, step_, Now());
    ++step_;
    if (next.empty()) {
        ending_ = true;
        repaintTimer_.stop();
        rebuildTimer_.stop();
        hide();
        emit Finished();
        deleteLater();
        return;
    }
    SetText(next);
}

void TickerStrip::SetText(const std::string& bytes) {
    if (bytes == bytes_ && !starts_.empty()) return;  // the same text keeps its layout
    bytes_ = bytes;
    text_ = Decode(bytes_);
    shownFrom_ = -1;

    // Scrolling steps by whole characters as a reader sees them, so an
    // accented letter or an emoji never splits.
    starts_.assign(1, 0);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text_);
    for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary())
        starts_.push_back(static_cast<int>(at));
    if (starts_.back() != text_.size()) starts_.push_back(static_cast<int>(text_.size()));
    LayOutText();
}

// Everything a paint needs that does not change from one paint to the next:
// the laid-out glyphs and each character's position.
void TickerStrip::LayOutText() {
    QTextLayout layout(text_, font(), this);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setLineWidth(1e6);
    layout.endLayout();
    x_.clear();
    x_.reserve(starts_.size());
    for (int start : starts_) x_.push_back(line.isValid() ? line.cursorToX(start) : 0.0);

    single_ = PlainStaticText(text_);
    wrapped_ = PlainStaticText(text_ + kJoint + text_);
    single_.prepare(QTransform(), font());
    wrapped_.prepare(QTransform(), font());
    UpdateFit();
}

void TickerStrip::UpdateFit() {
    // The number of characters whose right edge lies within the width.
    const qreal width = rect().width();
    fit_ = static_cast<int>(std::upper_bound(x_.begin() + 1, x_.end(), width) - (x_.begin() + 1));
    top_ = (height() - QFontMetricsF(font(), this).height()) / 2.0;
}

QString TickerStrip::ShownText() const {
    if (shownFrom_ < 0) return {};
    QString shown = text_.mid(starts_[static_cast<std::size_t>(shownFrom_)]);
    if (shownWrapped_) shown += kJoint + text_;
    return shown;
}

void TickerStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), config_.backColour);
    const int length = Length();
    if (length <= 0) return;
    painter.setPen(config_.textColour);

    if (fit_ >= length) {  // the whole text fits: it stands still at the left edge
        shownFrom_ = 0;
        shownWrapped_ = false;
        painter.drawStaticText(QPointF(0, top_), single_);
        return;
    }
    if (scroll_ > length) scroll_ = 0;  // the text became shorter
    shownFrom_ = scroll_;
    // When the rest of the text is shorter than the strip holds, its start
    // follows its end so the strip never runs empty.
    shownWrapped_ = length - scroll_ < fit_;
    const qreal left = -x_[static_cast<std::size_t>(scroll_)];
    painter.drawStaticText(QPointF(left, top_), shownWrapped_ ? wrapped_ : single_);
    if (++scroll_ >= length) scroll_ = 0;
}

void TickerStrip::resizeEvent(QResizeEvent*) { UpdateFit(); }

void TickerStrip::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) LayOutText();
    QWidget::changeEvent(event);
}

bool TickerStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == anchor_ && !ending_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                setGeometry(anchor_->geometry());
                break;
            case QEvent::ZOrderChange:
                raise();  // the strip stays above the line it covers
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quillrush
