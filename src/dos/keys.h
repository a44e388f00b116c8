#pragma once
// DOS key codes as the console delivers them. An extended key arrives as extendedKey
// and then its scan code.

#include <cstdint>

namespace tasto::key {

inline constexpr uint8_t extendedKey = 0;
inline constexpr uint8_t backspace = 8;
inline constexpr uint8_t tab = 9;
inline constexpr uint8_t enter = 13;
inline constexpr uint8_t escape = 27;
inline constexpr uint8_t space = 32;

// Second codes of extended keys.
inline constexpr uint8_t f1 = 59;
inline constexpr uint8_t f10 = 68;
inline constexpr uint8_t f11 = 133;
inline constexpr uint8_t f12 = 134;
inline constexpr uint8_t home = 71;
inline constexpr uint8_t up = 72;
inline constexpr uint8_t pageUp = 73;
inline constexpr uint8_t left = 75;
inline constexpr uint8_t right = 77;
inline constexpr uint8_t end = 79;
inline constexpr uint8_t down = 80;
inline constexpr uint8_t pageDown = 81;
inline constexpr uint8_t insert = 82;
inline constexpr uint8_t del = 83;
// Alt with any key but a letter, a digit, - and =. DOS gave some of them codes that screens
// act on (Alt+] gave 27, the code of Escape), so all of them get this one, which none does.
inline constexpr uint8_t otherAltChord = 2;

// Only a to z change; every other code stays as it is.
constexpr uint8_t upperCase(uint8_t code) {
    return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - 32) : code;
}

}  // namespace tasto::key
