#pragma once
// Virtual keys as Linux input key codes (what a virtual keyboard sends) and
// the modifier bits the keys set in a standard XKB keymap.

#include <cstdint>

namespace platform::wayland::sway {

// The KEY_* code of a virtual key; 0 for a key this backend does not send.
std::uint32_t KeyCodeFor(int virtualKey);
// The XKB modifier mask a held virtual key sets (Shift, Control, Alt); 0 for others.
std::uint32_t ModifierMaskFor(int virtualKey);

}  // namespace platform::wayland::sway
