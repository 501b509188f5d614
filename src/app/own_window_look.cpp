#include "app/own_window_look.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cmath>
#include <cstdint>

namespace quillrush {

std::optional<OwnWindowLook> GrabOwnWindowLook(QWidget& window, const QRect& band) {
    if (!window.isVisible() || window.isMinimized() || band.isEmpty()) return std::nullopt;
    // Drawn as the screen shows it: at the window's own ratio, one screen
    // pixel per picture pixel where the compositor does not resample.
    const QImage drawn = window.grab(band).toImage().convertToFormat(QImage::Format_RGB888);
    if (drawn.isNull()) return std::nullopt;
    OwnWindowLook look;
    if (!look.strip.Create(drawn.width(), drawn.height(), 24)) return std::nullopt;
    for (int y = 0; y < drawn.height(); ++y) {
        const uchar* from = drawn.constScanLine(y);
        unsigned char* to = look.strip.Row(drawn.height() - 1 - y);  // stored bottom-up, blue first
        for (int x = 0; x < drawn.width(); ++x) {
            to[3 * x] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x];
        }
    }
    const double ratio = window.devicePixelRatioF();
    const QRect outer = window.frameGeometry();
    const QRect client = window.geometry();
    // The outer corner from the band's corner, in device-independent pixels.
    const int left = -(band.left() + client.left() - outer.left());
    const int top = -(band.top() + client.top() - outer.top());
    const auto device = [ratio](int v) { return static_cast<std::int32_t>(std::lround(v * ratio)); };
    look.window = {device(left), device(top), device(left + outer.width()), device(top + outer.height())};
    return look;
}

}  // namespace quillrush
