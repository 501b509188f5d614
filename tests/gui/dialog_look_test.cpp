// The options dialog and the dictionary editor wear the main window's warm
// look, and no control sits on a group box's frame line or title.

#include <QGroupBox>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace quillrush
