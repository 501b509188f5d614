// The main dialog's menu commands and its tray icon: the options dialog and
// the dictionary editor with what follows them, the room and support pages,
// the About box, hiding to the tray and coming back.

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

#include "app/about_dlg.h"
#include "app/dialog_controls.h"
#include "app/dictionary_dlg.h"
#include "app/menu_commands.h"
#include "app/room_pages.h"
#include "app/skin_button.h"
#include "app/support_links.h"
#include "common/status.h"
#include "editor/edit_dictionary.h"
#include "options/program_options.h"
#include "settings/config.h"
#include "ui/save_failure.h"

namespace quillrush {

bool CDictionaryDlg::OnMenuCommand(int id) {
    switch (id) {
    case controls::kProgramOptions:
        RunProgramOptions();
        return true;
    case controls::kDictionaryEditor:
        RunDictionaryEditor();
        return true;
    case menu_ids::kAbout:
    case menu_ids::kWindowAbout: {
        CAboutDlg about(env_.openUrl, this);
        about.exec();
        return true;
    }
    case menu_ids::kFeatureRequest:
        support::RequestFeature(env_.openUrl);
        return true;
    case menu_ids::kWebsite:
        support::OpenWebsite(env_.openUrl);
        return true;
    case menu_ids::kInstructions:
        support::OpenInstructions(env_.openUrl);
        return true;
    case menu_ids::kBugReport:
        support::ReportBug(env_.openUrl, support::kHelpMenuOrigin);
        return true;
    case menu_ids::kMinimizeToTray:
        HideToTray();
        return true;
    case menu_ids::kTrayShow:
        // Its last state, but never minimised: minimising with
        // MinimizeToTray hid it instead.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        RemoveTrayIcon();
        return true;
    case menu_ids::kTrayAutoPlay:
        // The same command as the button, so it starts and stops alike.
        if (hooks_.command) hooks_.command(controls::kAutoplay);
        return true;
    case menu_ids::kQuit:
        // The close box's way: a running load is stopped and waited for.
        close();
        return true;
    case menu_ids::kTrayExit:
        // At once, even while a load runs: the close box would wait for it.
        // The loader is stopped and joined when the window is destroyed.
        reject();
        return true;
    default:
        break;
    }
    if (const std::optional<QUrl> page = RoomPageForCommand(id)) {
        env_.openUrl(*page);
        return true;
    }
    return false;
}

void CDictionaryDlg::PrepareTray() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("167"));
    for (const auto& [id, text] : {std::pair{menu_ids::kTrayShow, "Show.."},
                                   std::pair{menu_ids::kTrayAutoPlay, menu_ids::kTrayStartAutoPlay},
                                   std::pair{menu_ids::kTrayExit, "Exit"}}) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setObjectName(QString::number(id));
        connect(action, &QAction::triggered, this, [this, id = id] { OnMenuCommand(id); });
        if (id == menu_ids::kTrayAutoPlay) trayAutoPlay_ = action;
    }
    SetTrayIconImage(windowIcon());
    SetTrayMenu(menu);
    SetTrayTooltip(QStringLiteral("Runeblitz"));
    UpdateTrayIcon();
}

void CDictionaryDlg::SetAutoPlayShown(bool on) {
    autoPlayShown_ = on;
    // The button shows Stop while auto-play runs; a screen reader says so too.
    if (CSkinButton* button = Button(controls::kAutoplay))
        button->setAccessibleName(on ? QStringLiteral("Stop") : QStringLiteral("Autoplay"));
    if (trayAutoPlay_)
        trayAutoPlay_->setText(QString::fromLatin1(on ? menu_ids::kTrayStopAutoPlay : menu_ids::kTrayStartAutoPlay));
    emit AutoPlayShownChanged(on);
}

void CDictionaryDlg::HideToTray() {
    // Hidden without an icon the window could never be found again.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        ShowStatus(menu_ids::kNoTrayStatus);
        return;
    }
    hide();
    if (!TrayIconShown() && !AddTrayIcon()) {
        show();
        ShowStatus(menu_ids::kNoTrayStatus);
    }
}

void CDictionaryDlg::TrayRestore() {
    showNormal();
    RemoveTrayIcon();
    raise();
    activateWindow();
}

void CDictionaryDlg::OnWindowStateChanged() {
    if (!isMinimized() || !settings_.MinimizeToTray) return;
    // Not while the window system is still minimising the window.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isMinimized()) return;
            if (!QSystemTrayIcon::isSystemTrayAvailable()) {
                // It stays minimised on the task bar, where it can be found.
                ShowStatus(menu_ids::kNoTrayStatus);
                return;
            }
            HideToTray();
        },
        Qt::QueuedConnection);
}

std::string CDictionaryDlg::SettingsFilePath() const {
    return settingsLocation_.settingsPath;
}

void CDictionaryDlg::RunProgramOptions() {
    const std::string dictionaryBefore = settings_.DictFile;
    CProgramOptions::Environment environment;
    environment.programDirectory = settingsLocation_.dataDirectory;
    environment.settingsPath = SettingsFilePath();
    environment.bitmaps = env_.bitmaps;
    environment.playSound = env_.playSound;
    environment.chooseFile = env_.chooseFile;
    CProgramOptions options(settings_, std::move(environment), this);
    if (options.exec() != QDialog::Accepted) return;
    SetAlwaysOnTop(settings_.AlwaysOnTop);
    if (settings_.DictFile != dictionaryBefore) StartDictionaryLoad(settings_.DictFile);
    emit ProgramOptionsApplied();
}

void CDictionaryDlg::RunDictionaryEditor() {
    const std::string dictionaryBefore = settings_.DictFile;
    bool saved = false;
    {
        CEditDictionary::Environment environment;
        environment.bitmaps = env_.bitmaps;
        environment.chooseFile = env_.chooseFile;
        environment.sharedConfigFile = env_.sharedDictionaryConfig;
        CEditDictionary editor(settings_, std::move(environment), this);
        editor.exec();  // Done or Abort: what follows depends only on the path and the saves
        saved = editor.DictionarySaved();
    }
    const bool changed = settings_.DictFile != dictionaryBefore;
    std::string error;
    if (changed && !CConfig(SettingsFilePath()).WriteString("DICTIONARY", "DictFile:", settings_.DictFile, &error))
        ShowSaveFailure(this, QStringLiteral("Dictionary path NOT saved"), error,
                        QStringLiteral("Quillrush uses the new dictionary until it closes."));
    if (changed || saved) StartDictionaryLoad(settings_.DictFile);
}

}  // namespace quillrush
