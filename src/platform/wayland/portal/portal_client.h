#pragma once
// The desktop portal on the session bus (sd-bus), on a thread of its own so
// that nothing waits for the player's answer to a dialog. Two sessions at
// most: a screen cast that reads the shared monitor (persistent, so a later
// start restores it without asking) and a remote desktop that clicks on it
// (the portal cannot persist those: it asks once per run). Callers poll the
// sessions' state; the notify calls wait for the portal's reply, bounded.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/wayland/portal/portal_response.h"

namespace platform::wayland {

enum class SessionState { Idle, Asking, Running, Refused, Ended, Failed };

struct SessionSnapshot {
    SessionState state = SessionState::Idle;
    std::string problem;                // a status text for Refused, Ended, Failed
    std::optional<StartedShare> share;  // while Running
    std::uint64_t generation = 0;       // grows with every new start
};

enum class Which { ScreenCast, RemoteDesktop };

class PortalClient {
public:
    PortalClient();
    ~PortalClient();  // closes the sessions and ends the thread
    PortalClient(const PortalClient&) = delete;
    PortalClient& operator=(const PortalClient&) = delete;

    // Starts the session unless it is Asking or Running. A screen cast with
    // a restore token asks the portal to restore that share (no dialog when
    // the portal still knows it).
    void Start(Which which, std::optional<std::string> restoreToken = std::nullopt);
    void Close(Which which);
    // The session's stream went from under it (the player stopped sharing,
    // and no Closed signal came): Ended with kShareEnded, as if it had, and
    // closed at the portal too.
    void EndedUnder(Which which);
    SessionSnapshot Snapshot(Which which) const;
    // The PipeWire remote of a Running session, as a descriptor the caller
    // owns; -1 on failure. Waits for the portal (bounded).
    int OpenPipeWireRemote(Which which);

    // Remote-desktop input, each waiting for the portal's reply (bounded).
    // False when the session is not running or the portal refused.
    bool MovePointer(std::uint32_t node, double x, double y);
    bool MovePointerBy(double dx, double dy);  // relative, in the compositor's layout pixels
    bool PointerButton(int evdevButton, bool pressed);
    bool Keysym(std::uint32_t keysym, bool pressed);

private:
    // The snapshot says `state` at once; the portal hears Close on the worker.
    void CloseAs(Which which, SessionState state, std::string problem);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::wayland
