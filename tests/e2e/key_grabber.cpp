// Holds a passive grab of one key chord on the root window, as another
// program's global shortcut would, until its standard input closes or it
// is stopped. Prints "grabbed" once the server has accepted the grab.
//   e2e_key_grabber KEYSYM-NAME [ctrl] [alt] [shift] [super]
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 2;
    unsigned modifiers = 0;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "ctrl")) modifiers |= ControlMask;
        if (!std::strcmp(argv[i], "alt")) modifiers |= Mod1Mask;
        if (!std::strcmp(argv[i], "shift")) modifiers |= ShiftMask;
        if (!std::strcmp(argv[i], "super")) modifiers |= Mod4Mask;
    }
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(argv[1]));
    if (code == 0) return 2;
    // With and without CapsLock and NumLock (Mod2 on every server the tests use).
    for (unsigned locks : {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)})
        XGrabKey(display, code, modifiers | locks, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
    XSync(display, False);  // an error here ends the helper: the test then sees no "grabbed"
    std::puts("grabbed");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    XCloseDisplay(display);
    return 0;
}
