#pragma once
// A button drawn as a bitmap in three looks: normal, hovered and pressed.
// Without a bitmap it is drawn as an ordinary push button with its caption.

#include <QPushButton>

#include <functional>

namespace quillrush {

class CSkinButton : public QPushButton {
    Q_OBJECT
public:
    // `looks(index)` gives the bitmap of look `index` (0 normal, 1 hovered,
    // 2 pressed) at the time of drawing; the table behind it may change.
    using LookSource = std::function<QPixmap(int index)>;

    CSkinButton(int id, const QString& caption, LookSource looks, QWidget* parent);

    int Id() const { return id_; }

    void SetHovered(bool hovered);
    bool Hovered() const { return hovered_; }

    // The look the next paint shows, and whether it is a bitmap at all.
    int CurrentLook() const;
    bool DrawsBitmap() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap LookBitmap() const;

    int id_;
    LookSource looks_;
    bool hovered_ = false;
};

}  // namespace quillrush
