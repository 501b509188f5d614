#include "ui/skin_bitmaps.h"

#include <QImage>

#include "screen/resources.h"

namespace quillrush {

QPixmap EmbeddedPixmap(int id) {
    const std::span<const unsigned char> bytes = EmbeddedBitmap(id);
    if (bytes.empty()) return {};
    QImage image;
    if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP")) return {};
    return QPixmap::fromImage(image);
}

SkinBitmaps::SkinBitmaps(BitmapSource source) : source_(source ? std::move(source) : BitmapSource(EmbeddedPixmap)) {}

void SkinBitmaps::LoadStartupSet() {
    window_ = source_(skin_ids::kWindow);
    panel_ = source_(skin_ids::kPanel);
    LoadButtonLooks(skin_buttons::kPlayHint, skin_ids::kPlayHint);
    LoadButtonLooks(skin_buttons::kCollapse, skin_ids::kCollapse);
    LoadButtonLooks(skin_buttons::kAutoplay, skin_ids::kAutoplay);
    LoadButtonLooks(skin_buttons::kScanSolve, skin_ids::kScanSolve);
    status_ = source_(skin_ids::kStatus);
    LoadButtonLooks(skin_buttons::kShowHint, skin_ids::kShowHint);
}

void SkinBitmaps::LoadButtonLooks(int buttonId, const skin_ids::Looks& ids) {
    std::array<QPixmap, 3>& looks = buttons_[buttonId];
    for (std::size_t i = 0; i < looks.size(); ++i) looks[i] = source_(ids[i]);
}

QPixmap SkinBitmaps::GetButtonBitmap(int buttonId, int index) const {
    if (index < 0 || index > 2) return {};
    const auto it = buttons_.find(buttonId);
    if (it == buttons_.end()) return {};
    return it->second[static_cast<std::size_t>(index)];
}

}  // namespace quillrush
