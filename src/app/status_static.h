#pragma once
// The status line: a background bitmap with one line of white text centred
// over it. The text is always plain text.

#include <QWidget>

#include <string>

namespace quillrush {

class CMyStatusStatic : public QWidget {
    Q_OBJECT
public:
    explicit CMyStatusStatic(QWidget* parent);

    // The bitmap painted behind the text (not owned; null paints a plain strip).
    void SetBackgroundBitmap(const QPixmap* background);
    // Stores the text and repaints at once, so it shows even while the
    // caller keeps the user-interface thread busy.
    void SetText(const std::string& text);
    const std::string& Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string text_;
    const QPixmap* background_ = nullptr;
};

}  // namespace quillrush
