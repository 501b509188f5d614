#pragma once
// A dialog that can stand in the notification area ("tray") while it is
// hidden: an icon with a tooltip and a menu, shown only while the window is
// hidden. The menu is the icon's own, so the panel shows it (a
// StatusNotifierItem host shows only a menu the program exports). A single
// click or a double click restores the window: those hosts send an
// activation on a single click and never a double click.

#include <QDialog>
#include <QIcon>
#include <QSystemTrayIcon>

#include <memory>

class QMenu;

namespace quillrush {

class CTrayDialog : public QDialog {
    Q_OBJECT
public:
    // The longest tooltip the notification area is given.
    static constexpr int kTooltipLimit = 127;

    explicit CTrayDialog(QWidget* parent = nullptr);
    ~CTrayDialog() override;

    void SetTrayIconImage(const QIcon& icon);
    // Longer texts are cut to kTooltipLimit characters.
    void SetTrayTooltip(const QString& text);
    // The menu of the icon (not owned; it must outlive the icon's use).
    void SetTrayMenu(QMenu* menu);

    // Shows the icon. False when it is shown already, when there is no
    // notification area, or when it refused the icon.
    bool AddTrayIcon();
    // Removes the icon; false when it was not shown.
    bool RemoveTrayIcon();
    // Gives a shown icon the current image and tooltip; false when not shown.
    bool UpdateTrayIcon();

    bool TrayIconShown() const { return iconShown_; }
    const QString& TrayTooltip() const { return tooltip_; }
    QMenu* TrayMenu() const { return menu_; }
    // The platform icon while one exists (it is made on the first add).
    QSystemTrayIcon* TrayIcon() const { return icon_.get(); }

    // What the icon reports: a click or a double click restores; the menu
    // is the panel's to show.
    void TrayActivated(QSystemTrayIcon::ActivationReason reason);

protected:
    virtual void TrayRestore() {}

private:

    QIcon image_;
    QString tooltip_;
    QMenu* menu_ = nullptr;
    std::unique_ptr<QSystemTrayIcon> icon_;
    bool iconShown_ = false;
};

}  // namespace quillrush
