// Test-only helper: the portal desktop as the program uses it, without the
// program. It asks for the shared screen the way a first Scan+Solve does,
// prints each new status text, and once the shared area is offered reports
// how long that took, what a 960x540 read costs, and saves a picture of it.
//
//   portal_probe TOKEN_FILE PICTURE.bmp [SECONDS]
//
// Exit status 0 when a picture was saved, 1 otherwise.

#include <algorithm>
#include <chrono>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/wayland/portal/portal_desktop.h"
#include "platform/wayland/portal/share_window.h"
#include "screen/screen_image.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: portal_probe TOKEN_FILE PICTURE.bmp [SECONDS]\n");
        return 2;
    }
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 30;
    auto desktop = platform::wayland::MakePortalDesktop({argv[1]});
    const auto start = std::chrono::steady_clock::now();
    std::string shown = "-";
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds)) {
        const std::vector<platform::WindowId> windows = desktop->TopLevelWindows();
        const std::string status = desktop->Unavailable();
        if (status != shown) {
            std::printf("status %s\n", status.c_str());
            std::fflush(stdout);
            shown = status;
        }
        if (!windows.empty()) {
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            const std::optional<platform::Rect> screen = desktop->ScreenRect();
            const std::optional<platform::Rect> outer = desktop->WindowRect(windows.front());
            if (!screen || !outer) continue;
            quillrush::ScreenImage picture;
            // The share lies in the pseudo window's top-right quarter.
            const platform::Rect share{screen->left - outer->left, screen->top - outer->top,
                                       screen->right - outer->left, screen->bottom - outer->top};
            if (!desktop->CaptureWindowRegion(windows.front(), share, picture)) continue;
            std::printf("shared %dx%d after %lld ms\n", screen->width(), screen->height(),
                        static_cast<long long>(ms.count()));
            // What a read of a 960x540 region costs (the picture is reused, as the reader does).
            quillrush::ScreenImage region;
            const platform::Rect part{share.left, share.top, share.left + 960, share.top + 540};
            std::vector<double> us;
            for (int i = 0; i < 100; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                desktop->CaptureWindowRegion(windows.front(), part, region);
                us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            }
            std::sort(us.begin(), us.end());
            std::printf("960x540 capture: median %.0f us, slowest %.0f us\n", us[50], us[99]);
            return quillrush::WriteBmp(picture, argv[2]) ? 0 : 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::printf("nothing shared within %d s\n", seconds);
    return 1;
}
