#pragma once
// This program's own connection to the Wayland compositor for the wlroots
// protocols: screen copies into wl_shm buffers (kept between calls), one
// virtual pointer and one virtual keyboard, each made once and kept for the
// whole session (sway 1.7 crashes when the last virtual pointer goes away
// while Xwayland is connected).
//
// Every wait is bounded. A protocol error ends the connection for good;
// Problem() then says so and every call fails.

#include <cstdint>
#include <memory>
#include <string>

namespace platform::wayland::sway {

// One captured area, valid until the next capture.
struct CapturedFrame {
    const unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    std::uint32_t format = 0;  // wl_shm format
    bool yInverted = false;
};

class WaylandSession {
public:
    WaylandSession();
    ~WaylandSession();
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;

    // Empty when the compositor offers everything needed; otherwise why not.
    std::string Problem() const;

    // Copies the area (x, y, width, height) of the named output, in that
    // output's logical coordinates; an empty name means the only output.
    // Waits for the compositor's next frame, at most `timeoutMs`.
    bool Capture(const std::string& output, int x, int y, int width, int height, CapturedFrame& frame,
                 int timeoutMs = 1000);

    // Makes the virtual pointer and keyboard now rather than at their first
    // use (each is made once either way): programs need a moment to take a
    // new device, and events sent before that are lost.
    bool PrepareInput();
    // The pointer to (x, y) of an extent-wide, extent-high absolute frame
    // (the whole layout), coming from `nudge` steps beside it.
    bool MovePointer(std::uint32_t x, std::uint32_t y, std::uint32_t xExtent, std::uint32_t yExtent,
                     std::uint32_t nudge);
    // Linux input button codes (BTN_LEFT, BTN_RIGHT).
    bool PointerButton(std::uint32_t button, bool down);
    // Linux input key codes (KEY_*), with the modifier state that follows.
    bool Key(std::uint32_t key, bool down, std::uint32_t depressedModifiers);

    // How often capture memory had to be made (it is kept, and only grows).
    int BuffersMade() const;

    struct Impl;  // public only for the protocol callbacks

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::wayland::sway
