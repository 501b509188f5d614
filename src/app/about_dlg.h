#pragma once
// The About box: name and copyright, the program icon, two links (the
// maker's web site and contact form, drawn in blue and opened on a click)
// and the copyright warning and trademark notice.

#include "app/definition_lookup.h"
#include "app/tray_dialog.h"

namespace quillrush {

namespace about_ids {
constexpr int kOk = 1;
constexpr int kContactLink = 1045;
constexpr int kWebsiteLink = 1062;
constexpr int kCopyrightWarning = 1042;
constexpr int kTrademarkNotice = 999;
}  // namespace about_ids

class CAboutDlg : public CTrayDialog {
    Q_OBJECT
public:
    CAboutDlg(UrlOpener open, QWidget* parent = nullptr);

    QWidget* Control(int id) const;
    // The two link areas in the box's coordinates.
    QRect WebsiteLinkRect() const;
    QRect ContactLinkRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    UrlOpener open_;
};

}  // namespace quillrush
