#include "journal/croatian_keyboard.h"

#include <array>

namespace tasto {

namespace {

using enum Finger;

constexpr KeyboardKey key(int row, double left, std::string_view label, std::u32string_view types,
                          Finger finger, bool homeRow = false) {
    return {row, left, 1, label, types, finger, homeRow};
}

// A row's keys stand one key width apart from the row's first.
constexpr auto keys = std::to_array<KeyboardKey>({
    key(0, 0, "¸", U"¸¨", leftLittle),          key(0, 1, "1", U"1!~", leftLittle),
    key(0, 2, "2", U"2\"ˇ", leftRing),          key(0, 3, "3", U"3#^", leftMiddle),
    key(0, 4, "4", U"4$˘", leftIndex),          key(0, 5, "5", U"5%°", leftIndex),
    key(0, 6, "6", U"6&˛", rightIndex),         key(0, 7, "7", U"7/`", rightIndex),
    key(0, 8, "8", U"8(˙", rightMiddle),        key(0, 9, "9", U"9)´", rightRing),
    key(0, 10, "0", U"0=˝", rightLittle),       key(0, 11, "'", U"'?", rightLittle),
    key(0, 12, "+", U"+*", rightLittle),

    key(1, 1.5, "Q", U"qQ\\", leftLittle),      key(1, 2.5, "W", U"wW|", leftRing),
    key(1, 3.5, "E", U"eE€", leftMiddle),       key(1, 4.5, "R", U"rR", leftIndex),
    key(1, 5.5, "T", U"tT", leftIndex),         key(1, 6.5, "Z", U"zZ", rightIndex),
    key(1, 7.5, "U", U"uU", rightIndex),        key(1, 8.5, "I", U"iI", rightMiddle),
    key(1, 9.5, "O", U"oO", rightRing),         key(1, 10.5, "P", U"pP", rightLittle),
    key(1, 11.5, "Š", U"šŠ÷", rightLittle),     key(1, 12.5, "Đ", U"đĐ×", rightLittle),

    key(2, 1.75, "A", U"aA", leftLittle, true), key(2, 2.75, "S", U"sS", leftRing, true),
    key(2, 3.75, "D", U"dD", leftMiddle, true), key(2, 4.75, "F", U"fF[", leftIndex, true),
    key(2, 5.75, "G", U"gG]", leftIndex, true), key(2, 6.75, "H", U"hH", rightIndex, true),
    key(2, 7.75, "J", U"jJ", rightIndex, true), key(2, 8.75, "K", U"kKł", rightMiddle, true),
    key(2, 9.75, "L", U"lLŁ", rightRing, true), key(2, 10.75, "Č", U"čČ", rightLittle, true),
    key(2, 11.75, "Ć", U"ćĆß", rightLittle),    key(2, 12.75, "Ž", U"žŽ¤", rightLittle),

    key(3, 1.25, "<", U"<>", leftLittle),       key(3, 2.25, "Y", U"yY", leftLittle),
    key(3, 3.25, "X", U"xX", leftRing),         key(3, 4.25, "C", U"cC", leftMiddle),
    key(3, 5.25, "V", U"vV@", leftIndex),       key(3, 6.25, "B", U"bB{", leftIndex),
    key(3, 7.25, "N", U"nN}", rightIndex),      key(3, 8.25, "M", U"mM§", rightIndex),
    key(3, 9.25, ",", U",;", rightMiddle),      key(3, 10.25, ".", U".:", rightRing),
    key(3, 11.25, "-", U"-_", rightLittle),

    {4, 4.25, 6, "", U" ", thumb, false},
});

struct FingerName {
    Finger finger;
    std::string_view name;
};

constexpr auto fingerNames = std::to_array<FingerName>({
    {leftLittle, "Mali"},
    {leftRing, "Prsten"},
    {leftMiddle, "Sred."},
    {leftIndex, "Kažiprst"},
    {rightIndex, "Kažiprst"},
    {rightMiddle, "Sred."},
    {rightRing, "Prsten"},
    {rightLittle, "Mali"},
    {thumb, "Palac"},
});

}  // namespace

std::span<const KeyboardKey> croatianKeyboard() {
    return keys;
}

std::optional<std::size_t> keyTyping(char32_t character) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].types.find(character) != std::u32string_view::npos) return i;
    return std::nullopt;
}

std::string_view fingerName(Finger finger) {
    for (const FingerName& name : fingerNames)
        if (name.finger == finger) return name.name;
    return {};
}

}  // namespace tasto
