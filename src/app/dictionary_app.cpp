#include "app/dictionary_app.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/dictionary_dlg.h"
#include "app/dictionary_dlg_play.h"
#include "app/stop_key.h"
#include "app/window_placement.h"
#include "platform/global_hotkey.h"
#include "platform/wayland/backend_choice.h"
#if QUILLRUSH_HAVE_X11
#include "platform/x11/global_hotkey.h"
#include "platform/x11/x11_desktop.h"
#endif
#if QUILLRUSH_HAVE_SWAY
#include "platform/wayland/sway/sway_desktop.h"
#endif
#if QUILLRUSH_HAVE_PORTAL
#include "platform/wayland/portal/portal_desktop.h"
#include "platform/wayland/portal/restore_token.h"
#endif

namespace quillrush {
namespace {

// The desktop this session offers, chosen once. A kind whose backend is not
// built plays through X11 (Xwayland) where there is one.
std::unique_ptr<platform::Desktop> MakeDesktop([[maybe_unused]] const std::string& settingsPath,
                                               bool& namesNoWindows) {
    const platform::wayland::DesktopChoice choice =
        platform::wayland::ChooseDesktop(platform::wayland::DesktopFactsFromEnvironment());
    if (!choice.note.empty()) std::fprintf(stderr, "quillrush: %s\n", choice.note.c_str());
    namesNoWindows = false;
#if QUILLRUSH_HAVE_SWAY
    if (choice.kind == platform::wayland::DesktopKind::Sway) return std::make_unique<platform::wayland::SwayDesktop>();
#endif
#if QUILLRUSH_HAVE_PORTAL
    // The restore token sits beside the settings, so the player picks the screen once.
    if (choice.kind == platform::wayland::DesktopKind::Portal) {
        namesNoWindows = true;
        return platform::wayland::MakePortalDesktop({platform::wayland::RestoreTokenPathFor(settingsPath)});
    }
#endif
#if QUILLRUSH_HAVE_X11
    return std::make_unique<platform::x11::X11Desktop>();
#else
    return nullptr;
#endif
}

// The stop key's grab. Only X has one for an ordinary client: under sway and
// the portal's desktops it is the grab on Xwayland, which sees the keys while
// an X window has the focus, and nothing more is bound there.
std::unique_ptr<platform::GlobalHotkey> MakeGlobalHotkey() {
#if QUILLRUSH_HAVE_X11
    return std::make_unique<platform::x11::X11GlobalHotkey>();
#else
    return nullptr;
#endif
}

}  // namespace

CDictionaryApp::CDictionaryApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Quillrush"));
    setApplicationVersion(QStringLiteral("4.3"));
    // The dialog hides itself to change its always-on-top state or to go to
    // the tray; only its end ends the program.
    setQuitOnLastWindowClosed(false);
}

int CDictionaryApp::InitInstance(DialogEnvironment environment) {
    CDictionaryDlg dialog(std::move(environment));
    connect(&dialog, &QDialog::finished, this, &QCoreApplication::quit);
    dialog.OnInitDialog();
    // Declared after the dialog so that they go first: the wiring stops the
    // play timers and lets go of the dialog's hooks.
    bool namesNoWindows = false;
    const std::unique_ptr<platform::Desktop> desktop = MakeDesktop(dialog.SettingsFilePath(), namesNoWindows);
    std::unique_ptr<PlayWiring> play = desktop ? std::make_unique<PlayWiring>(dialog, *desktop) : nullptr;
    // Only the screen's pixels can show that our own window hides the game there.
    if (play && namesNoWindows) play->LookForOwnWindow();
    // After the wiring, so that it goes first and no key reaches a stopped engine.
    std::unique_ptr<StopKey> stopKey =
        play ? std::make_unique<StopKey>(dialog, play->Engine(), MakeGlobalHotkey(),
                                         platform::StopKeyReachFor(platform::wayland::DesktopFactsFromEnvironment()))
             : nullptr;
    // Before the window shows, so that it opens where it belongs.
    WindowPlacement placement(dialog, desktop.get(), dialog.SettingsFilePath());
    connect(&dialog, &QDialog::finished, &placement, [&placement] { placement.Remember(); });
    dialog.show();
    placement.Shown();
    if (play) play->AnnounceButtons();
    exec();
    return 0;
}

}  // namespace quillrush
