// Copies the client area of the first sway window whose title contains a
// text into a BMP file, through the sway desktop backend itself (sway IPC and
// wlr-screencopy). The e2e tests use it to see a native Wayland browser,
// which no X tool can.
//   e2e_sway_shot TITLE_FRAGMENT OUT.bmp
// Prints the window's sway id and its outer and client rectangles; exit 1
// when no such window is shown or the copy fails. It makes no virtual pointer
// (the pointer stays where it is).

#include <cstdio>
#include <string>

#include "platform/wayland/sway/sway_desktop.h"
#include "screen/screen_image.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: e2e_sway_shot TITLE_FRAGMENT OUT.bmp\n");
        return 2;
    }
    platform::wayland::SwayDesktop desktop({.socketPath = {}, .movePointerOffCaptures = false});
    if (const std::string why = desktop.Unavailable(); !why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    for (const platform::WindowId window : desktop.TopLevelWindows()) {
        if (desktop.WindowTitle(window).find(argv[1]) == std::string::npos) continue;
        const auto outer = desktop.WindowRect(window);
        const auto origin = desktop.ClientOrigin(window);
        const auto client = desktop.ClientRect(window);
        if (!outer || !origin || !client) return 1;
        const platform::Rect rect{origin->x - outer->left, origin->y - outer->top,
                                  origin->x - outer->left + client->width(), origin->y - outer->top + client->height()};
        quillrush::ScreenImage picture;
        if (!desktop.CaptureWindowRegion(window, rect, picture) || !quillrush::WriteBmp(picture, argv[2])) {
            const std::string why = desktop.ReadingProblem();
            std::fprintf(stderr, "the copy of window %llu failed%s%s\n", static_cast<unsigned long long>(window),
                         why.empty() ? "" : ": ", why.c_str());
            return 1;
        }
        std::printf("window %llu outer %d %d %d %d client %d %d %d %d\n", static_cast<unsigned long long>(window),
                    outer->left, outer->top, outer->right, outer->bottom, origin->x, origin->y,
                    origin->x + client->width(), origin->y + client->height());
        return 0;
    }
    std::fprintf(stderr, "no window titled like '%s'\n", argv[1]);
    return 1;
}
