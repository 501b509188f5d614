#pragma once
// Internal to the X11 backend: notices the player's own keys, buttons and
// pointer moves while auto-play runs, so that it can pause for them.
//
// XInput2 raw events name the slave device each event came from. Events of a
// real keyboard or mouse are the player's. Events of an XTEST device are this
// program's own or another XTest client's (a remote desktop, an on-screen
// keyboard): each press this program injects is announced first, and only
// XTEST presses beyond those count as the player's. Pointer moves through
// XTEST cannot be counted that way (a move to where the pointer already is
// may raise no event), so the desktop also compares the pointer with where it
// last put it.
//
// A connection of its own: its event queue fills only while watching, and is
// drained by every Poll.

#include <X11/Xlib.h>

#include <set>
#include <string>

#include "platform/x11/x11_support.h"

namespace platform::x11 {

class PlayerWatch {
public:
    explicit PlayerWatch(const std::string& displayName);
    PlayerWatch(const PlayerWatch&) = delete;
    PlayerWatch& operator=(const PlayerWatch&) = delete;

    // The server offers XInput 2.2: raw events can be watched.
    bool Available() const { return available_; }

    // Starts or ends the selection of raw events; starting forgets what
    // came before.
    void Watch(bool on);

    // This program is about to inject a key or button press.
    void NoteOwnKeyPress() { ++ownKeyPresses_; }
    void NoteOwnButtonPress() { ++ownButtonPresses_; }

    // Drains the events that came in; true when any was the player's.
    bool Poll();

private:
    void FindXTestDevices();
    bool FromXTest(int sourceId) const { return xtestDevices_.contains(sourceId); }

    DisplayPtr display_;
    bool available_ = false;
    bool watching_ = false;
    int opcode_ = 0;
    std::set<int> xtestDevices_;
    // Own presses injected but not yet seen coming back as raw events.
    long ownKeyPresses_ = 0;
    long ownButtonPresses_ = 0;
};

}  // namespace platform::x11
