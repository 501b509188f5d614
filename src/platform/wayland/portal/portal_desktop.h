#pragma once
// The desktop of a GNOME or KDE Wayland session, through the desktop portal:
// ScreenCast (PipeWire) for the pixels of the monitor the player shares,
// RemoteDesktop for clicks on it. The portal lists no windows: the shared
// monitor is one pseudo window (share_window.h) in which the locator's anchor
// search finds the game.
//
// Consent is asked when pixels are first needed (the first Scan+Solve or
// Autoplay), and for clicks when auto-play or a word first needs them
// (InputUnavailable); every answer arrives on the
// portal's own thread, so nothing here waits for the player. Until then
// Unavailable() says what the dialog is for.
//
// Use it from one thread (the one that made it).

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop.h"
#include "platform/wayland/portal/pointer_mapping.h"

namespace platform::wayland {

struct PortalOptions {
    // Where the screen cast's restore token is kept (beside the settings);
    // empty: not kept, so every run asks again.
    std::string restoreTokenPath;
    // How the compositor measures pointer positions (pointer_mapping.h);
    // by default from XDG_CURRENT_DESKTOP.
    std::optional<PointerSpace> pointerSpace{};
    // How long after a refusal or a failure before the player is asked
    // again; by default 10 s, or QUILLRUSH_PORTAL_ASK_AGAIN_S (1 to 600), which
    // the tests raise so a slow machine cannot outrun the pause.
    std::optional<std::chrono::milliseconds> askAgainAfter{};
};

std::unique_ptr<platform::Desktop> MakePortalDesktop(PortalOptions options);

}  // namespace platform::wayland
