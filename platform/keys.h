/*
 * Names the key numbers used wherever a key is compared, for example as the `virtualKey` of
 * Host::keyHeld. It holds constants only, and `inline constexpr` lets many source files include it
 * without duplicate definitions.
 */
#pragma once
// Platform-neutral key codes: the Windows virtual-key values, which both backends deliver.
#include <cstdint>

namespace platform::key {

inline constexpr std::uint32_t Back = 0x08;
inline constexpr std::uint32_t Tab = 0x09;
inline constexpr std::uint32_t Return = 0x0D;
inline constexpr std::uint32_t Shift = 0x10;
inline constexpr std::uint32_t Control = 0x11;
inline constexpr std::uint32_t Menu = 0x12;  // Alt
inline constexpr std::uint32_t Escape = 0x1B;
inline constexpr std::uint32_t Space = 0x20;
// Prior and Next are the Windows names for Page Up and Page Down.
inline constexpr std::uint32_t Prior = 0x21;
inline constexpr std::uint32_t Next = 0x22;
inline constexpr std::uint32_t End = 0x23;
inline constexpr std::uint32_t Home = 0x24;
inline constexpr std::uint32_t Left = 0x25;
inline constexpr std::uint32_t Up = 0x26;
inline constexpr std::uint32_t Right = 0x27;
inline constexpr std::uint32_t Down = 0x28;
inline constexpr std::uint32_t Insert = 0x2D;
inline constexpr std::uint32_t Delete = 0x2E;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
inline constexpr std::uint32_t Numpad0 = 0x60;
// The keypad digits run upwards from Numpad0, so digit 9 is 0x60 + 9 = 0x69, just below this code.
inline constexpr std::uint32_t Multiply = 0x6A;
inline constexpr std::uint32_t Add = 0x6B;
// 0x6C is not named here, so Subtract is Add + 2.
inline constexpr std::uint32_t Subtract = 0x6D;
inline constexpr std::uint32_t Decimal = 0x6E;
inline constexpr std::uint32_t Divide = 0x6F;
// The function keys follow one another: F5 is F1 + 4 = 0x74.
inline constexpr std::uint32_t F1 = 0x70;
inline constexpr std::uint32_t Oem1 = 0xBA;  // ;:
inline constexpr std::uint32_t OemPlus = 0xBB;
inline constexpr std::uint32_t OemComma = 0xBC;
inline constexpr std::uint32_t OemMinus = 0xBD;
inline constexpr std::uint32_t OemPeriod = 0xBE;
inline constexpr std::uint32_t Oem2 = 0xBF;  // /?
inline constexpr std::uint32_t Oem3 = 0xC0;  // `~ (the debug console key)
inline constexpr std::uint32_t Oem4 = 0xDB;  // [{
inline constexpr std::uint32_t Oem5 = 0xDC;  // \|
inline constexpr std::uint32_t Oem6 = 0xDD;  // ]}
inline constexpr std::uint32_t Oem7 = 0xDE;  // '"

}  // namespace platform::key
