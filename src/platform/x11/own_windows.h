#pragma once
// This process's own top-level X windows as the X server has them now.
// Under a Wayland compositor the program's windows are X windows (Xwayland)
// while the game is read from a shared stream, which shows a move of them
// only with its next frame, and the toolkit hears of the move only when its
// event loop next runs. The server knows at once, and its tree is what
// routes a press to one of those windows. No Xlib in this header.

#include <memory>

namespace platform::x11 {

class OwnWindowsWatch {
public:
    // Nothing when no X display can be opened ($DISPLAY unset).
    static std::unique_ptr<OwnWindowsWatch> Open();
    ~OwnWindowsWatch();
    OwnWindowsWatch(const OwnWindowsWatch&) = delete;
    OwnWindowsWatch& operator=(const OwnWindowsWatch&) = delete;

    // Whether, since the last call, any of this process's top-level windows
    // (found by _NET_WM_PID on a child of the root or a frame's child) moved,
    // changed size, was mapped, unmapped or restacked among the X windows, or
    // one came or went. The first call only notes how things are: false.
    bool Changed();

private:
    struct Impl;
    explicit OwnWindowsWatch(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::x11
