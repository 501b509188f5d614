#include "app/dictionary_app.h"

#include "app/dictionary_dlg.h"
#include "app/dictionary_dlg_play.h"
#if QUILLRUSH_HAVE_X11
#include "platform/x11/x11_desktop.h"
#endif
#if QUILLRUSH_HAVE_PORTAL
#include <cstdlib>
#include <cstring>

#include "platform/wayland/portal/portal_desktop.h"
#include "platform/wayland/portal/restore_token.h"
#endif

namespace quillrush {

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
#if QUILLRUSH_HAVE_X11
    // Declared after the dialog so that it goes first: it stops the play
    // timers and lets go of the dialog's hooks.
    platform::x11::X11Desktop x11Desktop;
    platform::Desktop* desktop = &x11Desktop;
#if QUILLRUSH_HAVE_PORTAL
    // The desktop portal by request (QUILLRUSH_DESKTOP=portal), for native-Wayland browsers.
    std::unique_ptr<platform::Desktop> portal;
    if (const char* choice = std::getenv("QUILLRUSH_DESKTOP"); choice && std::strcmp(choice, "portal") == 0) {
        portal = platform::wayland::MakePortalDesktop(
            {platform::wayland::RestoreTokenPathFor(dialog.SettingsFilePath())});
        desktop = portal.get();
    }
#endif
    PlayWiring play(dialog, *desktop);
#endif
    dialog.show();
#if QUILLRUSH_HAVE_X11
    play.AnnounceButtons();
#endif
    exec();
    return 0;
}

}  // namespace quillrush
