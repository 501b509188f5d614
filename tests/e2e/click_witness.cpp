// A plain X window that reports every mouse button pressed on it, so that an
// end-to-end test can prove that nothing clicked where it should not have.
//
//   e2e_click_witness X Y WIDTH HEIGHT
//
// Maps an untitled, undecorated window at (X, Y) of the screen, prints
// "ready" once it is mapped, then "press X Y" (window coordinates) for every
// button press, one line each, flushed. Ends when standard input closes or on
// SIGTERM. Exit status 0, or 2 without an X display or with bad arguments.

#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnTerm(int) { stopRequested = 1; }

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: e2e_click_witness X Y WIDTH HEIGHT\n");
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "e2e_click_witness: the size must be positive\n");
        return 2;
    }
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) {
        std::fprintf(stderr, "e2e_click_witness: no X display\n");
        return 2;
    }
    std::signal(SIGTERM, OnTerm);

    // Override-redirect: exactly where asked, and the window manager neither
    // frames it nor gives it the focus.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(display.get(), DefaultScreen(display.get()));
    attributes.event_mask = ButtonPressMask | StructureNotifyMask;
    const Window window =
        XCreateWindow(display.get(), DefaultRootWindow(display.get()), x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XMapRaised(display.get(), window);
    XFlush(display.get());

    pollfd watched[2] = {{ConnectionNumber(display.get()), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    while (!stopRequested) {
        while (XPending(display.get()) > 0) {
            XEvent event;
            XNextEvent(display.get(), &event);
            if (event.type == MapNotify) {
                std::printf("ready\n");
            } else if (event.type == ButtonPress) {
                std::printf("press %d %d\n", event.xbutton.x, event.xbutton.y);
            }
            std::fflush(stdout);
        }
        // A bounded wait, so that SIGTERM is noticed within a second.
        if (poll(watched, 2, 1000) < 0) continue;
        if (watched[1].revents & (POLLIN | POLLHUP)) {
            char buffer[64];
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) break;
        }
    }
    XDestroyWindow(display.get(), window);
    return 0;
}
