#include "dos/file_names.h"

#include <optional>

#include "dos/cp852.h"

namespace tasto {

namespace {

// The small letter of a capital, else the character itself. Latin-1 puts its capitals
// 32 below their small letters; Latin Extended-A pairs them side by side, the capital
// first, on even codes in some runs and on odd codes in others.
char32_t smallLetter(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if ((c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c + (c & 1);
    if (c == 0x178) return 0xFF;
    return c;
}

// The next character of the name with case folded away; a byte of no UTF-8 character
// comes as itself, above every character so that it never meets one.
char32_t nextFolded(std::string_view& name) {
    if (std::optional<Utf8Char> next = decodeUtf8(name)) {
        name.remove_prefix(next->length);
        return smallLetter(next->value);
    }
    char32_t stray = 0x110000 + static_cast<unsigned char>(name.front());
    name.remove_prefix(1);
    return stray;
}

}  // namespace

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    while (!a.empty() && !b.empty())
        if (nextFolded(a) != nextFolded(b)) return false;
    return a.empty() && b.empty();
}

}  // namespace tasto
