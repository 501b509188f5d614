#pragma once
// The application: runs the main dialog and ends when the dialog ends.

#include <QApplication>

#include "app/dialog_environment.h"

namespace quillrush {

class CDictionaryApp : public QApplication {
    Q_OBJECT
public:
    CDictionaryApp(int& argc, char** argv);

    // Creates the main dialog, runs it until it ends, and returns the
    // process exit code.
    int InitInstance(DialogEnvironment environment = {});
};

}  // namespace quillrush
