#include "app/tray_dialog.h"

#include <QMenu>

namespace quillrush {

CTrayDialog::CTrayDialog(QWidget* parent) : QDialog(parent) {}

CTrayDialog::~CTrayDialog() {
    // The icon must not outlive the window it stands for.
    RemoveTrayIcon();
}

void CTrayDialog::SetTrayIconImage(const QIcon& icon) { image_ = icon; }

void CTrayDialog::SetTrayTooltip(const QString& text) { tooltip_ = text.left(kTooltipLimit); }

void CTrayDialog::SetTrayMenu(QMenu* menu) {
    menu_ = menu;
    if (icon_) icon_->setContextMenu(menu_);
}

bool CTrayDialog::AddTrayIcon() {
    if (iconShown_) return false;
    if (!icon_) {
        // Made on first use, so a dialog that never hides to the tray
        // never talks to the notification area.
        icon_ = std::make_unique<QSystemTrayIcon>();
        // Set before the icon is shown: that is when it is exported to the panel.
        icon_->setContextMenu(menu_);
        connect(icon_.get(), &QSystemTrayIcon::activated, this, &CTrayDialog::TrayActivated);
    }
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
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

void CTrayDialog::TrayActivated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::DoubleClick:
        TrayRestore();
        break;
    default:
        // Context: the panel (or the toolkit on the old tray) shows the
        // icon's own menu.
        break;
    }
}

}  // namespace quillrush
