#pragma once
// Virtual key codes as the engine names keys (the values of the Windows
// virtual keys, which the program's settings and logic were written in).
// Backends translate them; a code a backend does not know sends nothing.

namespace platform::vk {

inline constexpr int LButton = 0x01;  // mouse buttons: KeyDown reports the physical button
inline constexpr int RButton = 0x02;
inline constexpr int MButton = 0x04;
inline constexpr int Back = 0x08;
inline constexpr int Tab = 0x09;
inline constexpr int Return = 0x0D;
inline constexpr int Shift = 0x10;
inline constexpr int Control = 0x11;
inline constexpr int Menu = 0x12;  // Alt
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Delete = 0x2E;
inline constexpr int Digit0 = 0x30;  // '0' to '9' are 0x30 to 0x39
inline constexpr int Digit9 = 0x39;
inline constexpr int LetterA = 0x41;  // 'A' to 'Z' are 0x41 to 0x5A
inline constexpr int LetterZ = 0x5A;
inline constexpr int F1 = 0x70;  // F1 to F12 are 0x70 to 0x7B
inline constexpr int F12 = 0x7B;
inline constexpr int OemPlus = 0xBB;   // the '=' / '+' key
inline constexpr int OemMinus = 0xBD;  // the '-' key

}  // namespace platform::vk
