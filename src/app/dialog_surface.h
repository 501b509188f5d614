#pragma once
// The dialog's client area: the skin, the tiles and the games counter are
// painted straight onto it, and the controls are its children.

#include <QPainter>
#include <QWidget>

#include <functional>

namespace quillrush {

class CDialogSurface : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter&)>;

    CDialogSurface(Painter painter, QWidget* parent) : QWidget(parent), painter_(std::move(painter)) {
        setAutoFillBackground(true);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (painter_) painter_(painter);
    }

private:
    Painter painter_;
};

}  // namespace quillrush
