#pragma once
// Virtual key codes to X keysyms. No Xlib header: a keysym is an unsigned long.

#include <vector>

namespace platform::x11 {

// The keysyms that make up the virtual key: the first is the one to send,
// all of them count for KeyDown (left and right Ctrl are both Ctrl). Empty
// for a code without a key (and for the mouse-button codes).
std::vector<unsigned long> KeysymsFor(int virtualKey);

}  // namespace platform::x11
