#pragma once
// The skin: window, panel and status bitmaps and the three looks of each
// skinned button, by resource id. A bitmap that cannot be had is a null
// pixmap, and whoever draws it falls back to default drawing.

#include <QPixmap>

#include <array>
#include <functional>
#include <map>

namespace quillrush {

// Where bitmaps come from: the resources carried in the program by default,
// anything else in tests.
using BitmapSource = std::function<QPixmap(int id)>;

// The embedded resource `id` as a pixmap; null when missing or unreadable.
QPixmap EmbeddedPixmap(int id);

// The ids of the five skinned buttons of the main dialog; the dialog's own
// control table names them too.
namespace skin_buttons {
constexpr int kPlayHint = 1031;
constexpr int kCollapse = 1032;
constexpr int kShowHint = 1033;
constexpr int kAutoplay = 1034;
constexpr int kScanSolve = 1035;
}  // namespace skin_buttons

namespace skin_ids {
constexpr int kWindow = 170;
constexpr int kPanel = 171;
constexpr int kStatus = 172;
using Looks = std::array<int, 3>;  // normal, hovered, pressed
constexpr Looks kPlayHint{173, 174, 175};
constexpr Looks kCollapse{176, 177, 178};
constexpr Looks kExpand{188, 189, 190};
constexpr Looks kShowHint{185, 186, 187};
constexpr Looks kAutoplay{179, 180, 181};
constexpr Looks kStop{196, 197, 198};
constexpr Looks kScanSolve{182, 183, 184};
}  // namespace skin_ids

constexpr int kButtonLookNormal = 0;
constexpr int kButtonLookHovered = 1;
constexpr int kButtonLookPressed = 2;

class SkinBitmaps {
public:
    explicit SkinBitmaps(BitmapSource source);

    // The window, panel and status bitmaps and every button's first set.
    void LoadStartupSet();
    // Replaces the three looks of `buttonId` by the bitmaps `ids`.
    void LoadButtonLooks(int buttonId, const skin_ids::Looks& ids);
    // The bitmap of button `buttonId` (1031 to 1035) in look `index` (0 to
    // 2); null for any other id or index, or when it did not load.
    QPixmap GetButtonBitmap(int buttonId, int index) const;

    const QPixmap& Window() const { return window_; }
    const QPixmap& Panel() const { return panel_; }
    const QPixmap& Status() const { return status_; }

private:
    BitmapSource source_;
    QPixmap window_, panel_, status_;
    std::map<int, std::array<QPixmap, 3>> buttons_;
};

}  // namespace quillrush
