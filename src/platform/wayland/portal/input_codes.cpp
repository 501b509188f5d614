#include "platform/wayland/portal/input_codes.h"

#include "platform/virtual_keys.h"

namespace platform::wayland {

int EvdevButton(MouseButton button) { return button == MouseButton::Right ? kEvdevRight : kEvdevLeft; }

std::optional<std::uint32_t> KeysymFor(int virtualKey) {
    switch (virtualKey) {
    case vk::Control: return 0xFFE3;  // Control_L
    case vk::Shift: return 0xFFE1;    // Shift_L
    case vk::Menu: return 0xFFE9;     // Alt_L
    default: break;
    }
    // Digits and letters: the keysym is the (lower-case) character itself.
    if (virtualKey >= vk::Digit0 && virtualKey <= vk::Digit9) return static_cast<std::uint32_t>(virtualKey);
    if (virtualKey >= vk::LetterA && virtualKey <= vk::LetterZ)
        return static_cast<std::uint32_t>(virtualKey - vk::LetterA + 'a');
    return std::nullopt;
}

}  // namespace platform::wayland
