#pragma once
// The Croatian keyboard (QWERTZ, ISO) as the heat map of `tasto stats --html` draws it:
// where every key stands, what it types and which finger types it, by the rule the finger
// chart teaches.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace tasto {

enum class Finger {
    leftLittle,
    leftRing,
    leftMiddle,
    leftIndex,
    rightIndex,
    rightMiddle,
    rightRing,
    rightLittle,
    thumb,
};

struct KeyboardKey {
    int row;  // 0 is the digit row, 4 the space bar's
    // The left edge and the width, in key widths.
    double left;
    double width;
    // As printed on the key.
    std::string_view label;
    // The characters it types: alone, with Shift, with AltGr (where there is one).
    std::u32string_view types;
    Finger finger;
    // The row of yellow letters on the finger chart, where the fingers rest.
    bool homeRow;
};

std::span<const KeyboardKey> croatianKeyboard();

// The key that types the character; nullopt when none does.
std::optional<std::size_t> keyTyping(char32_t character);

// The finger's name on the finger chart.
std::string_view fingerName(Finger finger);

}  // namespace tasto
