#pragma once
// Small helpers for comparing what a screen shows, as UTF-8 text.

#include <string>
#include <string_view>

namespace tasto::test {

// Characters, not bytes: the screen has one cell for each.
inline int glyphCount(std::string_view utf8) {
    int count = 0;
    for (char byte : utf8) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

inline std::string trimmed(std::string text) {
    return text.erase(text.find_last_not_of(' ') + 1);
}

inline std::string repeated(std::string_view glyph, int times) {
    std::string line;
    for (int i = 0; i < times; ++i) line += glyph;
    return line;
}

// Row 25 of a screen inside the single frame from (1, 1) to (79, 25).
inline std::string singleFrameBottom() {
    return "└" + repeated("─", 77) + "┘";
}

}  // namespace tasto::test
