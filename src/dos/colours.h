#pragma once
// The sixteen colours of the DOS text palette, by the numbers setForeground and
// setBackground take. A background takes only the first eight; a foreground of 16 or more
// blinks.

#include <cstdint>

namespace tasto {

namespace colour {

inline constexpr uint8_t black = 0;
inline constexpr uint8_t blue = 1;
inline constexpr uint8_t green = 2;
inline constexpr uint8_t cyan = 3;
inline constexpr uint8_t red = 4;
inline constexpr uint8_t magenta = 5;
inline constexpr uint8_t brown = 6;
inline constexpr uint8_t lightGrey = 7;
inline constexpr uint8_t darkGrey = 8;
inline constexpr uint8_t lightBlue = 9;
inline constexpr uint8_t lightGreen = 10;
inline constexpr uint8_t lightCyan = 11;
inline constexpr uint8_t lightRed = 12;
inline constexpr uint8_t lightMagenta = 13;
inline constexpr uint8_t yellow = 14;
inline constexpr uint8_t white = 15;

// Added to a foreground colour, it makes the colour blink.
inline constexpr int blink = 16;

}  // namespace colour

// The foreground that shows `foreground` blinking.
constexpr int blinking(int foreground) {
    return foreground + colour::blink;
}

}  // namespace tasto
