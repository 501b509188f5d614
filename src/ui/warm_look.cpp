#include "ui/warm_look.h"

#include <QChildEvent>
#include <QPalette>
#include <QWidget>

namespace quillrush {
namespace {

// A style sheet hands every widget it polishes the application's palette,
// so on a dark desktop the dialog's labels and fields would turn to light
// text on oak. Once each child of the dialog is polished, with all of its
// own children, this gives them the warm palette back.
class WarmPaletteKeeper : public QObject {
public:
    WarmPaletteKeeper(QWidget& dialog, const QPalette& palette) : QObject(&dialog), palette_(palette) {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildPolished) {
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
                child->setPalette(palette_);
                for (QWidget* inner : child->findChildren<QWidget*>()) inner->setPalette(palette_);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPalette palette_;
};

}  // namespace

void ApplyWarmLook(QWidget& dialog) {
    QPalette palette = dialog.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, warm::kOak);
        palette.setColor(group, QPalette::WindowText, warm::kInk);
        palette.setColor(group, QPalette::Base, warm::kParchment);
        palette.setColor(group, QPalette::AlternateBase, warm::kOak);
        palette.setColor(group, QPalette::Text, warm::kInk);
        palette.setColor(group, QPalette::Button, warm::kButton);
        palette.setColor(group, QPalette::ButtonText, warm::kInk);
        palette.setColor(group, QPalette::Highlight, warm::kHighlight);
        palette.setColor(group, QPalette::HighlightedText, warm::kParchment);
        palette.setColor(group, QPalette::Light, warm::kParchment);
        palette.setColor(group, QPalette::Mid, warm::kFrame);
        palette.setColor(group, QPalette::Dark, warm::kWood);
        palette.setColor(group, QPalette::PlaceholderText, warm::kFaded);
    }
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Link, warm::kLink);
        palette.setColor(group, QPalette::LinkVisited, warm::kLink);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, warm::kOak);
    palette.setColor(QPalette::Disabled, QPalette::Button, warm::kOak);
    palette.setColor(QPalette::Disabled, QPalette::Base, warm::kOak);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                           QPalette::PlaceholderText})
        palette.setColor(QPalette::Disabled, role, warm::kFaded);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
    new WarmPaletteKeeper(dialog, palette);
    // Group frames drawn like the skin's carved panes: a rounded dark-wood
    // line with the title in bold ink on the line, as the dialogs place it.
    dialog.setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid rgb(128, 86, 50); border-radius: 4px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px;"
        " padding: 0 2px; color: rgb(92, 61, 38); font-weight: bold; }"));
}

}  // namespace quillrush
