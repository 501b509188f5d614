#include "app/dictionary_app.h"

#include "app/dictionary_dlg.h"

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
    dialog.show();
    exec();
    return 0;
}

}  // namespace quillrush
