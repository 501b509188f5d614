#include "app/tray_dialog.h"

#include <QCursor>
#include <QMenu>

namespace quillrush {

CTrayDialog::CTrayDialog(QWidget* parent) : QDialog(parent) {}

CTrayDialog::~CTrayDialog() {
    // The icon must not outlive the window it stands for.
    RemoveTrayIcon();
}

void CTrayDialog::SetTrayIconImage(const QIcon& icon) { image_ = icon; }

void CTrayDialog::SetTrayTooltip(const QString& text) { tooltip_ = text.left(kTooltipLimit); }

void CTrayDialog::SetTrayMenu(QMenu* menu) { menu_ = menu; }

bool CTrayDialog::AddTrayIcon() {
    if (iconShown_) return false;
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
    if (!icon_) {
        // Made on first use, so a dialog that never hides to the tray
        // never talks to the notification area.
        icon_ = std::make_unique<QSystemTrayIcon>();
        connect(icon_.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) { OnActivated(reason); });
    }
    icon_->setIcon(image_);
    icon_->setToolTip(tooltip_);
    icon_->show();
    iconShown_ = icon_->isVisible();
    return iconShown_;
}

bool CTrayDialog::RemoveTrayIcon() {
    if (!iconShown_) return false;
    icon_->hide();
    iconShown_ = false;
    return true;
}

bool CTrayDialog::UpdateTrayIcon() {
    if (!iconShown_) return false;
    icon_->setIcon(image_);
    icon_->setToolTip(tooltip_);
    return true;
}

void CTrayDialog::TrayLeftDoubleClick(const QPoint&) { TrayRestore(); }

void CTrayDialog::TrayMenuRequest(const QPoint& position) {
    if (!menu_ || menu_->isVisible()) return;
    const QSize size = menu_->sizeHint();
    // The toolkit keeps the menu on the screen if this would leave it.
    menu_->popup(position - QPoint(size.width(), size.height()));
}

void CTrayDialog::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    const QPoint position = QCursor::pos();
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        TrayLeftDown(position);
        break;
    case QSystemTrayIcon::DoubleClick:
        TrayLeftDoubleClick(position);
        break;
    case QSystemTrayIcon::Context:
        TrayMenuRequest(position);
        break;
    default:
        break;
    }
}

}  // namespace quillrush
