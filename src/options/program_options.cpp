#include "options/program_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "ui/app_fonts.h"
#include "ui/dialog_units.h"
#include "ui/image_button.h"
#include "ui/save_failure.h"
#include "ui/warm_look.h"
#include "settings/app_settings.h"
#include "settings/config.h"

namespace quillrush {
namespace {

using namespace options_ids;

// The stop key's row lies between the speed and the buttons.
constexpr DluRect kDialogSize{0, 0, 212, 193};
constexpr int kButtonTop = 171;

constexpr int kDefaultSpeed = 3;
constexpr int kNeverStop = 6;

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

template <typename Widget>
Widget* Place(Widget* widget, int id, DluRect rect) {
    if (id != 0) widget->setObjectName(QString::number(id));
    widget->setGeometry(DluToPixels(rect));
    return widget;
}

struct CheckBoxPlace {
    int id;
    const char* caption;
    DluRect rect;
};
constexpr CheckBoxPlace kCheckBoxes[] = {
    {kAlwaysOnTop, "Always on top", {13, 16, 66, 10}},
    {kAlwaysHint, "Always hint", {13, 27, 66, 10}},
    {kMinimizeToTray, "Minimize to tray", {13, 38, 71, 8}},
    {kAlwaysPlayAgain, "Always play again", {99, 16, 79, 10}},
    {kNewGameStuck, "New game if stuck", {101, 40, 79, 10}},
    {kPlaySoundOnStart, "Play sound on startup", {18, 59, 88, 10}},
};

constexpr int kTabOrder[] = {
    kAlwaysOnTop, kAlwaysHint, kMinimizeToTray, kAlwaysPlayAgain, kPlayTime,         kNewGameStuck,
    kPlaySoundOnStart, kSoundFile, kSoundTest, kBrowseSound,   kDictionaryFile, kBrowseDictionary,
    kPlaySpeed,   kStopKey,    kOk,             kCancel,         kDefault,
};

QKeySequence SequenceFromSetting(const std::string& text) {
    return QKeySequence::fromString(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                                    QKeySequence::PortableText);
}

// Records one chord. A bare Tab or Shift+Tab moves on, as in every other
// control: no usable stop key is a plain Tab, since it needs Ctrl, Alt or
// Meta.
class StopKeySequenceEdit final : public QKeySequenceEdit {
public:
    explicit StopKeySequenceEdit(QWidget* parent) : QKeySequenceEdit(parent) { setClearButtonEnabled(true); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        QKeySequenceEdit::keyPressEvent(event);
        // A second chord typed at once is dropped: the first one is the key.
        if (keySequence().count() > 1) setKeySequence(QKeySequence(keySequence()[0]));
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool bare = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
            if (bare && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) return QWidget::event(event);
        }
        return QKeySequenceEdit::event(event);
    }
};

}  // namespace

CProgramOptions::CProgramOptions(AppSettings& settings, Environment environment, QWidget* parent)
    : QDialog(parent), settings_(settings), env_(std::move(environment)) {
    if (!env_.bitmaps) env_.bitmaps = EmbeddedPixmap;
    if (!env_.chooseFile) env_.chooseFile = ChooseExistingFile;
    setWindowTitle(QStringLiteral("Program Options"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    ApplyWarmLook(*this);
    setFixedSize(DluToPixels(kDialogSize).size());
    CreateControls();
    ShowSettings();
}

void CProgramOptions::CreateControls() {
    // Group boxes first, so that the controls inside them lie above them.
    Place(new QGroupBox(QStringLiteral("Game"), this), 0, {7, 7, 83, 45});
    Place(new QGroupBox(QStringLiteral("Auto Play"), this), 0, {93, 7, 106, 46});
    Place(new QGroupBox(QStringLiteral("Sound"), this), 0, {7, 51, 198, 37});
    Place(new QGroupBox(QStringLiteral("Dictionary"), this), 0, {10, 91, 192, 28});
    Place(new QGroupBox(QStringLiteral("Play Speed"), this), 0, {10, 122, 192, 28});

    for (const CheckBoxPlace& box : kCheckBoxes) Place(new QCheckBox(QString::fromLatin1(box.caption), this), box.id, box.rect);

    Place(new QLabel(QStringLiteral("Play Time"), this), 0, {100, 28, 33, 10});
    playTime_ = Place(new QComboBox(this), kPlayTime, {139, 26, 57, 12});
    for (const char* choice : kPlayTimeChoices) playTime_->addItem(QString::fromLatin1(choice));

    Place(new QLineEdit(this), kSoundFile, {17, 72, 138, 12});
    Place(new QLineEdit(this), kDictionaryFile, {16, 102, 158, 12});

    auto imageButton = [this](int id, const char* caption, int bitmap, DluRect rect) {
        return Place(new CImageButton(id, QString::fromLatin1(caption), env_.bitmaps(bitmap), this), id, rect);
    };
    connect(imageButton(kSoundTest, "Test", kPlayBitmap, {162, 72, 15, 13}), &QPushButton::clicked, this,
            &CProgramOptions::OnSoundTest);
    connect(imageButton(kBrowseSound, "...", kFolderBitmap, {182, 72, 15, 13}), &QPushButton::clicked, this,
            &CProgramOptions::OnBrowseSound);
    connect(imageButton(kBrowseDictionary, "...", kFolderBitmap, {182, 102, 15, 13}), &QPushButton::clicked, this,
            &CProgramOptions::OnBrowseDictionary);

    Place(new QLabel(QStringLiteral("fast"), this), 0, {17, 131, 14, 8});
    slider_ = Place(new QSlider(Qt::Horizontal, this), kPlaySpeed, {33, 131, 140, 14});
    slider_->setRange(kFastest, kSlowest);
    slider_->setTickPosition(QSlider::TicksBothSides);
    slider_->setTickInterval(1);
    slider_->setPageStep(1);
    Place(new QLabel(QStringLiteral("slow"), this), 0, {173, 131, 14, 8});

    // Left-aligned with "fast" and OK; the edit ends where the groups above do.
    auto* stopKeyLabel = Place(new QLabel(QStringLiteral("Stop auto-play key"), this), 0, {17, 155, 68, 8});
    stopKey_ = Place(new StopKeySequenceEdit(this), kStopKey, {88, 153, 114, 12});
    stopKey_->setAccessibleName(QStringLiteral("Stop auto-play key"));
    stopKey_->setToolTip(QStringLiteral("Stops auto-play from any window; empty: no key"));
    stopKeyLabel->setBuddy(stopKey_);

    auto* ok = Place(new QPushButton(QStringLiteral("OK"), this), kOk, {17, kButtonTop, 56, 15});
    ok->setDefault(true);
    auto* cancel = Place(new QPushButton(QStringLiteral("Cancel"), this), kCancel, {77, kButtonTop, 56, 15});
    auto* defaults = Place(new QPushButton(QStringLiteral("Default"), this), kDefault, {137, kButtonTop, 56, 15});
    connect(ok, &QPushButton::clicked, this, &CProgramOptions::accept);
    connect(cancel, &QPushButton::clicked, this, &CProgramOptions::reject);
    connect(defaults, &QPushButton::clicked, this, &CProgramOptions::OnDefault);

    // Tab walks the controls in the dialog's own order, row by row, not in
    // the order they were made.
    QWidget* previous = nullptr;
    for (int id : kTabOrder) {
        QWidget* control = Control(id);
        if (previous) setTabOrder(previous, control);
        previous = control;
    }
}

QWidget* CProgramOptions::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }
QCheckBox* CProgramOptions::Check(int id) const { return findChild<QCheckBox*>(QString::number(id)); }
QLineEdit* CProgramOptions::Edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }

void CProgramOptions::ShowSettings() {
    Check(kAlwaysOnTop)->setChecked(settings_.AlwaysOnTop);
    Check(kNewGameStuck)->setChecked(settings_.NewGameStuck);
    Check(kAlwaysHint)->setChecked(settings_.AlwaysHint);
    Check(kAlwaysPlayAgain)->setChecked(settings_.AlwaysPlayAgain);
    Check(kPlaySoundOnStart)->setChecked(settings_.PlaySoundOnStart2);
    Check(kMinimizeToTray)->setChecked(settings_.MinimizeToTray);
    Edit(kSoundFile)->setText(FromUtf8(settings_.SoundFile));
    Edit(kDictionaryFile)->setText(FromUtf8(settings_.DictFile));
    // A speed outside the range shows at the nearer end.
    slider_->setValue(settings_.PlaySpeed);
    // A play time outside the choices selects none.
    const int choices = static_cast<int>(std::size(kPlayTimeChoices));
    playTime_->setCurrentIndex(settings_.PlayTime >= 0 && settings_.PlayTime < choices ? settings_.PlayTime : -1);
    stopKey_->setKeySequence(SequenceFromSetting(settings_.StopKey));
}

void CProgramOptions::accept() {
    // Paths are taken as typed or chosen; a wrong one shows where it is used.
    settings_.SoundFile = Edit(kSoundFile)->text().toStdString();
    settings_.DictFile = Edit(kDictionaryFile)->text().toStdString();
    settings_.AlwaysOnTop = Check(kAlwaysOnTop)->isChecked();
    settings_.AlwaysHint = Check(kAlwaysHint)->isChecked();
    settings_.AlwaysPlayAgain = Check(kAlwaysPlayAgain)->isChecked();
    settings_.PlaySoundOnStart2 = Check(kPlaySoundOnStart)->isChecked();
    settings_.MinimizeToTray = Check(kMinimizeToTray)->isChecked();
    settings_.NewGameStuck = Check(kNewGameStuck)->isChecked();
    settings_.PlayTime = playTime_->currentIndex();
    settings_.PlaySpeed = slider_->value();
    // The text as the file spells it stays while the chord is the same one.
    if (stopKey_->keySequence() != SequenceFromSetting(settings_.StopKey))
        settings_.StopKey = stopKey_->keySequence().toString(QKeySequence::PortableText).toStdString();
    // A failed write loses nothing of this run: the values hold until the
    // program ends, and the player learns that they will not be kept.
    std::string error;
    if (!SaveSettings(settings_, CConfig(env_.settingsPath), &error))
        ShowSaveFailure(this, QStringLiteral("Settings NOT saved"), error,
                        QStringLiteral("The new values hold until Quillrush closes."));
    QDialog::accept();
}

void CProgramOptions::OnDefault() {
    // Only the controls change: Cancel must leave the settings as they were.
    Check(kMinimizeToTray)->setChecked(false);
    Check(kAlwaysOnTop)->setChecked(true);
    Check(kAlwaysHint)->setChecked(true);
    Check(kAlwaysPlayAgain)->setChecked(true);
    Check(kNewGameStuck)->setChecked(true);
    Check(kPlaySoundOnStart)->setChecked(false);
    slider_->setValue(kDefaultSpeed);
    playTime_->setCurrentIndex(kNeverStop);
    stopKey_->setKeySequence(SequenceFromSetting(kDefaultStopKey));

    AppSettings defaults;
    SetDefaultPaths(defaults, env_.programDirectory);
    Edit(kDictionaryFile)->setText(FromUtf8(defaults.DictFile));
    Edit(kSoundFile)->setText(FromUtf8(defaults.SoundFile));
}

void CProgramOptions::OnSoundTest() {
    // The path as it stands in the edit, confirmed or not.
    if (env_.playSound) env_.playSound(Edit(kSoundFile)->text().toStdString());
}

void CProgramOptions::OnBrowseSound() {
    QLineEdit* edit = Edit(kSoundFile);
    if (const auto chosen = env_.chooseFile(this, {{QStringLiteral("wav files(*.wav)")}, QStringLiteral("wav"), edit->text()}))
        edit->setText(*chosen);
}

void CProgramOptions::OnBrowseDictionary() {
    QLineEdit* edit = Edit(kDictionaryFile);
    if (const auto chosen = env_.chooseFile(this, {WordListFilters(), QStringLiteral("dat"), edit->text()}))
        edit->setText(*chosen);
}

}  // namespace quillrush
