#pragma once
// The red strip that scrolls the ticker text over the status line. It lives
// on the user-interface thread like every widget; the download thread hands
// it the parsed entries and is gone by the time it shows.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "ticker/ticker_feed.h"

namespace quillrush {

struct TickerStripConfig {
    std::vector<TickerEntry> entries;
    std::vector<std::string> audienceKeys;
    QColor textColour{255, 255, 255};
    QColor backColour{255, 0, 0};
    std::function<std::time_t()> clock;  // empty: the system clock
    bool runTimers = true;               // false: the owner calls update() and Rebuild() itself
};

class TickerStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRepaintMs = 150;
    static constexpr int kRebuildMs = 1000;
    // A one-line strip shows at most this many characters of its text (about
    // two and a half minutes of scrolling); the rest is cut off, so that a
    // huge ticker file costs no more to show than a sensible one.
    static constexpr int kMaxCharacters = 1000;

    // Lays the strip over `anchor` (which must have a parent widget) as its
    // sibling and keeps it there when the anchor moves, resizes or is raised. The strip shows at once when its
    // first text is not empty, and otherwise never.
    TickerStrip(QWidget& anchor, TickerStripConfig config);

    // One rebuild step: the text for the next step number. When it is empty
    // the strip hides, emits Finished and deletes itself.
    void Rebuild();

    QString Text() const { return text_; }
    int Length() const { return static_cast<int>(starts_.size()) - 1; }  // in characters
    int FitCount() const { return fit_; }  // characters of the text that fit, from its start
    int ScrollPosition() const { return scroll_; }
    int Steps() const { return step_; }
    // The text the last paint showed from its left edge (the paint draws as
    // much of it as the strip holds); empty before the first paint of the
    // current text.
    QString ShownText() const;

signals:
    void Finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetText(const std::string& bytes);
    void LayOutText();
    void UpdateFit();
    QString VisiblePart(int from) const;
    std::time_t Now() const;

    QPointer<QWidget> anchor_;
    TickerStripConfig config_;
    std::string bytes_;       // the current text as BuildTickerText gave it
    QString text_;             // the shown text, at most kMaxCharacters characters
    std::vector<int> starts_;  // where each character starts in text_, then text_.size()
    std::vector<qreal> x_;     // the left edge of each character, then the text's width
    qreal baseline_ = 0;
    int fit_ = 0;
    int scroll_ = 0;
    int step_ = 0;
    int shownFrom_ = -1;  // the character the last paint started at
    bool shownWrapped_ = false;
    bool ending_ = false;
    QTimer repaintTimer_;
    QTimer rebuildTimer_;
};

}  // namespace quillrush
