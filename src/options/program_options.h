#pragma once
// The program options dialog: the settings as check boxes, two paths
// with browse buttons, a sound test, the play-time choice, the speed
// slider and the stop key's chord. OK copies every control into the settings and saves them all;
// Default sets the controls to their defaults; Cancel drops the controls
// and leaves the settings and the file as they were.

#include <QDialog>

#include <string>

#include "ui/file_chooser.h"
#include "ui/skin_bitmaps.h"
#include "ui/startup_sound.h"

class QCheckBox;
class QComboBox;
class QKeySequenceEdit;
class QLineEdit;
class QSlider;

namespace quillrush {

struct AppSettings;
class CImageButton;

namespace options_ids {
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kSoundTest = 1036;
constexpr int kBrowseSound = 1037;
constexpr int kBrowseDictionary = 1038;
constexpr int kDictionaryFile = 1039;
constexpr int kSoundFile = 1040;
constexpr int kPlayTime = 1041;
constexpr int kAlwaysPlayAgain = 1042;
constexpr int kAlwaysOnTop = 1043;
constexpr int kAlwaysHint = 1044;
constexpr int kPlaySpeed = 1045;
constexpr int kNewGameStuck = 1046;
constexpr int kPlaySoundOnStart = 1047;
constexpr int kStopKey = 1048;
constexpr int kDefault = 1161;
constexpr int kMinimizeToTray = 1263;

constexpr int kFolderBitmap = 194;
constexpr int kPlayBitmap = 195;

constexpr int kSlowest = 10;
constexpr int kFastest = 1;
}  // namespace options_ids

// The play-time choices; the index of the chosen one is PlayTime.
inline constexpr const char* kPlayTimeChoices[] = {"1 hour",  "2 hour",  "4 hour",    "8 hour",
                                                   "16 hour", "24 hour", "Never Stop"};

class CProgramOptions : public QDialog {
    Q_OBJECT
public:
    // What the dialog takes from its surroundings; empty callables mean the
    // real thing (embedded bitmaps, the file-open dialog, no sound).
    struct Environment {
        std::string programDirectory;  // where the default paths point
        std::string settingsPath;      // the file OK saves to
        BitmapSource bitmaps;
        SoundPlayer playSound;
        FileChooser chooseFile;
    };

    CProgramOptions(AppSettings& settings, Environment environment, QWidget* parent = nullptr);

    QWidget* Control(int id) const;
    QCheckBox* Check(int id) const;
    QLineEdit* Edit(int id) const;
    QSlider* SpeedSlider() const { return slider_; }
    QComboBox* PlayTimeList() const { return playTime_; }
    QKeySequenceEdit* StopKeyEdit() const { return stopKey_; }

    // OK: copies the controls into the settings, saves them, closes.
    void accept() override;
    void OnDefault();
    void OnSoundTest();
    void OnBrowseSound();
    void OnBrowseDictionary();

private:
    void CreateControls();
    void ShowSettings();

    AppSettings& settings_;
    Environment env_;
    QSlider* slider_ = nullptr;
    QComboBox* playTime_ = nullptr;
    QKeySequenceEdit* stopKey_ = nullptr;
};

}  // namespace quillrush
