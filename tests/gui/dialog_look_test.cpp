// The options dialog, the dictionary editor and About wear the main window's
// warm look, whose text stays readable under a dark desktop theme, and no
// control sits on a group box's frame line or title.

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QUrl>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/about_dlg.h"
#include "editor/edit_dictionary.h"
#include "options/program_options.h"
#include "settings/app_settings.h"
#include "support/temp_dir.h"
#include "ui/warm_look.h"

namespace quillrush {
namespace {

struct Dialogs {
    Dialogs() {
        settings.DictFile = dir.Write("words.dat", "cat\r\ndog\r\n");
        CProgramOptions::Environment options;
        options.programDirectory = dir.Path();
        options.settingsPath = dir.File("Glyphmoor.ini");
        CEditDictionary::Environment editor;
        editor.sharedConfigFile = dir.File("Tessary.conf");
        made.push_back(std::make_unique<CProgramOptions>(settings, options));
        made.push_back(std::make_unique<CEditDictionary>(settings, editor));
    }
    test::TempDir dir;
    AppSettings settings;
    std::vector<std::unique_ptr<QDialog>> made;
};

std::vector<QWidget*> Controls(QDialog& dialog, bool groupBoxes) {
    std::vector<QWidget*> controls;
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if ((qobject_cast<QGroupBox*>(child) != nullptr) == groupBoxes) controls.push_back(child);
    return controls;
}

QImage Grab(QDialog& dialog) { return dialog.grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST(DialogLook, NoControlSitsOnAGroupFrame) {
    Dialogs dialogs;
    for (const auto& dialog : dialogs.made) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        const std::vector<QWidget*> controls = Controls(*dialog, false);
        const std::vector<QWidget*> groups = Controls(*dialog, true);
        ASSERT_FALSE(groups.empty());
        // What the frames and their titles draw: the dialog with only its
        // group boxes, against the dialog with nothing at all.
        for (QWidget* control : controls) control->hide();
        const QImage frames = Grab(*dialog);
        for (QWidget* group : groups) group->hide();
        const QImage background = Grab(*dialog);
        for (QWidget* widget : groups) widget->show();
        for (QWidget* widget : controls) widget->show();
        ASSERT_NE(frames, background);

        for (QWidget* control : controls) {
            // One pixel of air around each control.
            const QRect around = control->geometry().adjusted(-1, -1, 1, 1).intersected(frames.rect());
            int touching = 0;
            for (int y = around.top(); y <= around.bottom(); ++y)
                for (int x = around.left(); x <= around.right(); ++x) touching += frames.pixel(x, y) != background.pixel(x, y);
            EXPECT_EQ(touching, 0) << control->metaObject()->className() << " " << control->objectName().toStdString()
                                   << " at " << control->geometry().x() << "," << control->geometry().y();
        }
    }
}

TEST(DialogLook, TheDialogsWearTheMainWindowsColours) {
    Dialogs dialogs;
    for (const auto& dialog : dialogs.made) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        EXPECT_EQ(dialog->palette().color(QPalette::Window), warm::kOak);
        EXPECT_EQ(dialog->palette().color(QPalette::Base), warm::kParchment);
        EXPECT_EQ(dialog->palette().color(QPalette::WindowText), warm::kInk);
        // The background really is painted so: the top-left corner is clear
        // of every control.
        EXPECT_EQ(QColor(Grab(*dialog).pixel(1, 1)), warm::kOak);
        // Group frames are drawn in the frame colour.
        const QImage image = Grab(*dialog);
        bool frameColour = false;
        for (int y = 0; y < image.height() && !frameColour; ++y)
            for (int x = 0; x < image.width() && !frameColour; ++x) frameColour = QColor(image.pixel(x, y)) == warm::kFrame;
        EXPECT_TRUE(frameColour);
    }
}

double Luminance(const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark desktop theme: light text and links meant for dark grey.
QPalette DarkTheme() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(230, 230, 230));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 150, 150));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(150, 150, 150));
    dark.setColor(QPalette::Link, QColor(42, 130, 218));
    dark.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    return dark;
}

// Every text in the dialogs, enabled or not, and every link, at 4.5:1 or
// more against what it is drawn on.
TEST(DialogLook, TextIsReadableUnderADarkTheme) {
    const QPalette before = QApplication::palette();
    // Desktop themes (GTK's through Qt's gtk3 theme, KDE's) hand out palettes
    // per class of widget too, and those win over what a parent propagates.
    const char* themedClasses[] = {"QLabel", "QCheckBox", "QRadioButton", "QPushButton", "QLineEdit",
                                   "QComboBox", "QGroupBox", "QListView", "QSlider"};
    QApplication::setPalette(DarkTheme());
    for (const char* name : themedClasses) QApplication::setPalette(DarkTheme(), name);
    struct Restore {
        QPalette palette;
        ~Restore() { QApplication::setPalette(palette); }
    } restore{before};
    Dialogs dialogs;
    dialogs.made.push_back(std::make_unique<CAboutDlg>([](const QUrl&) {}));
    for (const auto& dialog : dialogs.made) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        const QColor background = dialog->palette().color(QPalette::Window);
        EXPECT_GE(Contrast(dialog->palette().color(QPalette::Link), background), 4.5);
        // Polishing is where a style sheet hands its widgets a palette: as shown.
        dialog->ensurePolished();
        int checked = 0;
        for (QWidget* widget : dialog->findChildren<QWidget*>()) {
            const QPalette::ColorGroup group = widget->isEnabled() ? QPalette::Active : QPalette::Disabled;
            const QPalette& p = widget->palette();
            const std::string name = widget->metaObject()->className() + std::string(" ") +
                                     widget->objectName().toStdString();
            const auto* label = qobject_cast<QLabel*>(widget);
            const auto* button = qobject_cast<QAbstractButton*>(widget);
            if ((label && !label->text().isEmpty()) || (button && !button->text().isEmpty())) {
                const QColor ground = qobject_cast<QPushButton*>(widget) ? p.color(group, QPalette::Button) : background;
                EXPECT_GE(Contrast(p.color(group, widget->foregroundRole()), ground), 4.5) << name;
                ++checked;
            } else if (qobject_cast<QLineEdit*>(widget)) {
                EXPECT_GE(Contrast(p.color(group, QPalette::Text), p.color(group, QPalette::Base)), 4.5) << name;
                ++checked;
            }
        }
        EXPECT_GT(checked, 2);
    }
}

}  // namespace
}  // namespace quillrush
