#include "platform/wayland/sway/key_codes.h"

#include <linux/input-event-codes.h>

#include <array>

#include "platform/virtual_keys.h"

namespace platform::wayland::sway {

std::uint32_t KeyCodeFor(int virtualKey) {
    static constexpr std::array<std::uint32_t, 26> kLetters = {
        KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
        KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
    static constexpr std::array<std::uint32_t, 12> kFunctionKeys = {KEY_F1, KEY_F2, KEY_F3, KEY_F4,  KEY_F5,  KEY_F6,
                                                                    KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12};
    if (virtualKey == vk::Digit0) return KEY_0;
    if (virtualKey > vk::Digit0 && virtualKey <= vk::Digit9) return KEY_1 + static_cast<std::uint32_t>(virtualKey - vk::Digit0 - 1);
    if (virtualKey >= vk::LetterA && virtualKey <= vk::LetterZ) return kLetters[static_cast<std::size_t>(virtualKey - vk::LetterA)];
    if (virtualKey >= vk::F1 && virtualKey <= vk::F12) return kFunctionKeys[static_cast<std::size_t>(virtualKey - vk::F1)];
    switch (virtualKey) {
    case vk::Back: return KEY_BACKSPACE;
    case vk::Tab: return KEY_TAB;
    case vk::Return: return KEY_ENTER;
    case vk::Shift: return KEY_LEFTSHIFT;
    case vk::Control: return KEY_LEFTCTRL;
    case vk::Menu: return KEY_LEFTALT;
    case vk::Escape: return KEY_ESC;
    case vk::Space: return KEY_SPACE;
    case vk::Left: return KEY_LEFT;
    case vk::Up: return KEY_UP;
    case vk::Right: return KEY_RIGHT;
    case vk::Down: return KEY_DOWN;
    case vk::Delete: return KEY_DELETE;
    case vk::OemPlus: return KEY_EQUAL;
    case vk::OemMinus: return KEY_MINUS;
    default: return 0;
    }
}

std::uint32_t ModifierMaskFor(int virtualKey) {
    // Real modifiers in XKB order: Shift, Lock, Control, Mod1 (Alt), ...
    switch (virtualKey) {
    case vk::Shift: return 1u << 0;
    case vk::Control: return 1u << 2;
    case vk::Menu: return 1u << 3;
    default: return 0;
    }
}

}  // namespace platform::wayland::sway
