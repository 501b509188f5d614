#include "app/dictionary_app.h"
#include "platform/session.h"

int main(int argc, char** argv) {
    // In a Wayland session the program's windows and the game's must meet on Xwayland.
    platform::ChooseQtPlatform();
    quillrush::CDictionaryApp app(argc, argv);
    return app.InitInstance();
}
