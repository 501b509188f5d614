#include "app/skin_bitmaps.h"

#include <QImage>

#include "app/dialog_controls.h"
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
    LoadButtonLooks(controls::kPlayHint, skin_ids::kPlayHint);
    LoadButtonLooks(controls::kCollapse, skin_ids::kCollapse);
    LoadButtonLooks(controls::kAutoplay, skin_ids::kAutoplay);
    LoadButtonLooks(controls::kScanSolve, skin_ids::kScanSolve);
    status_ = source_(skin_ids::kStatus);
    LoadButtonLooks(controls::kShowHint, skin_ids::kShowHint);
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
