#include "platform/x11/key_map.h"

#include <X11/keysym.h>

#include "platform/virtual_keys.h"

namespace platform::x11 {

std::vector<unsigned long> KeysymsFor(int virtualKey) {
    if (virtualKey >= vk::Digit0 && virtualKey <= vk::Digit9) return {XK_0 + static_cast<unsigned long>(virtualKey - vk::Digit0)};
    // Letters go as the lower-case keysym: that is what the key produces
    // without Shift, and XKeysymToKeycode finds the key from either.
    if (virtualKey >= vk::LetterA && virtualKey <= vk::LetterZ) return {XK_a + static_cast<unsigned long>(virtualKey - vk::LetterA)};
    if (virtualKey >= vk::F1 && virtualKey <= vk::F12) return {XK_F1 + static_cast<unsigned long>(virtualKey - vk::F1)};
    switch (virtualKey) {
    case vk::Back: return {XK_BackSpace};
    case vk::Tab: return {XK_Tab};
    case vk::Return: return {XK_Return, XK_KP_Enter};
    case vk::Shift: return {XK_Shift_L, XK_Shift_R};
    case vk::Control: return {XK_Control_L, XK_Control_R};
    case vk::Menu: return {XK_Alt_L, XK_Alt_R};
    case vk::Escape: return {XK_Escape};
    case vk::Space: return {XK_space};
    case vk::Left: return {XK_Left};
    case vk::Up: return {XK_Up};
    case vk::Right: return {XK_Right};
    case vk::Down: return {XK_Down};
    case vk::Delete: return {XK_Delete};
    case vk::OemPlus: return {XK_equal};
    case vk::OemMinus: return {XK_minus};
    default: return {};
    }
}

}  // namespace platform::x11
