#include "ticker/ticker_strip.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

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

// Enough UTF-16 units for kMaxCharacters characters of any ordinary text;
// the character scan below never looks further.
constexpr qsizetype kMaxScannedUnits = 8 * TickerStrip::kMaxCharacters;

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

    // Only the start of an over-long text is shown, and only that much is
    // looked at: the cost stays the same for any length of file.
    bool cut = false;
    if (text_.size() > kMaxScannedUnits) {
        qsizetype end = kMaxScannedUnits;
        if (text_.at(end).isLowSurrogate()) --end;  // never split a pair
        text_.truncate(end);
        cut = true;
    }
    // Scrolling steps by whole characters as a reader sees them, so an
    // accented letter or an emoji never splits.
    starts_.assign(1, 0);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text_);
    for (qsizetype at = characters.toNextBoundary(); at > 0 && Length() < kMaxCharacters;
         at = characters.toNextBoundary())
        starts_.push_back(static_cast<int>(at));
    // The last character of a text cut short may be missing its marks.
    if (cut && Length() < kMaxCharacters && Length() > 1) starts_.pop_back();
    text_.truncate(starts_.back());
    LayOutText();
}

// Each character's position, measured one character at a time so that the
// cost grows with the text's length and no more.
void TickerStrip::LayOutText() {
    const QFontMetricsF metrics(font(), this);
    x_.assign(1, 0.0);
    x_.reserve(starts_.size());
    for (std::size_t i = 0; i + 1 < starts_.size(); ++i)
        x_.push_back(x_.back() + metrics.horizontalAdvance(text_.mid(starts_[i], starts_[i + 1] - starts_[i])));
    UpdateFit();
}

void TickerStrip::UpdateFit() {
    // The number of characters whose right edge lies within the width.
    const qreal width = rect().width();
    fit_ = static_cast<int>(std::upper_bound(x_.begin() + 1, x_.end(), width) - (x_.begin() + 1));
    const QFontMetricsF metrics(font(), this);
    baseline_ = (height() - metrics.height()) / 2.0 + metrics.ascent();
}

QString TickerStrip::ShownText() const {
    if (shownFrom_ < 0) return {};
    QString shown = text_.mid(starts_[static_cast<std::size_t>(shownFrom_)]);
    if (shownWrapped_) shown += kJoint + text_;
    return shown;
}

// The characters from `from` on that reach the strip's right edge.
QString TickerStrip::VisiblePart(int from) const {
    const qreal right = x_[static_cast<std::size_t>(from)] + width();
    const auto past = std::upper_bound(x_.begin() + from, x_.end(), right);
    const int to = std::min(Length(), static_cast<int>(past - x_.begin()));
    return text_.mid(starts_[static_cast<std::size_t>(from)],
                     starts_[static_cast<std::size_t>(to)] - starts_[static_cast<std::size_t>(from)]);
}

void TickerStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), config_.backColour);
    const int length = Length();
    if (length <= 0) return;
    painter.setPen(config_.textColour);

    // Plain drawText: a file from the network is never read as markup.
    if (fit_ >= length) {  // the whole text fits: it stands still at the left edge
        shownFrom_ = 0;
        shownWrapped_ = false;
        painter.drawText(QPointF(0, baseline_), text_);
        return;
    }
    if (scroll_ > length) scroll_ = 0;  // the text became shorter
    shownFrom_ = scroll_;
    // When the rest of the text is shorter than the strip holds, its start
    // follows its end so the strip never runs empty.
    shownWrapped_ = length - scroll_ < fit_;
    QString shown = VisiblePart(scroll_);
    if (shownWrapped_) shown += kJoint + VisiblePart(0);
    painter.drawText(QPointF(0, baseline_), shown);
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
