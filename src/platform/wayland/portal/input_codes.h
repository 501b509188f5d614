#pragma once
// The codes the portal's input calls take: evdev button numbers for the
// pointer and X keysyms for the keyboard (what NotifyKeyboardKeysym wants,
// independent of the player's keyboard layout).

#include <cstdint>
#include <optional>

#include "platform/desktop.h"

namespace platform::wayland {

// BTN_LEFT and BTN_RIGHT of linux/input-event-codes.h.
inline constexpr int kEvdevLeft = 0x110;
inline constexpr int kEvdevRight = 0x111;

int EvdevButton(MouseButton button);

// The keysym for a virtual key of virtual_keys.h; nothing for keys the
// program never sends.
std::optional<std::uint32_t> KeysymFor(int virtualKey);

}  // namespace platform::wayland
