#pragma once
// A small button drawn from a vertical strip of four equal frames: normal,
// pressed, hovered and greyed. The greyed frame is never drawn, so a
// disabled button keeps its normal face. Without a strip it is drawn as an
// ordinary push button with its caption.

#include <QPixmap>
#include <QPushButton>

namespace quillrush {

constexpr int kImageFrameNormal = 0;
constexpr int kImageFramePressed = 1;
constexpr int kImageFrameHovered = 2;
constexpr int kImageFrameCount = 4;

class CImageButton : public QPushButton {
    Q_OBJECT
public:
    CImageButton(int id, const QString& caption, QPixmap strip, QWidget* parent);

    int Id() const { return id_; }
    bool DrawsBitmap() const { return !strip_.isNull(); }
    bool Hovered() const { return hovered_; }
    // The frame the next paint shows.
    int CurrentFrame() const;
    // Frame `index` of the strip (null without a strip).
    QPixmap Frame(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetHovered(bool hovered);

    int id_;
    QPixmap strip_;
    bool hovered_ = false;
};

}  // namespace quillrush
