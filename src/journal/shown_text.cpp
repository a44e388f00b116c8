#include "journal/shown_text.h"

#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <optional>

#include "dos/cp852.h"

namespace tasto {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

bool noncharacter(char32_t c) {
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// The width a terminal gives a character, from the C library's tables for UTF-8 whatever
// the locale the program was started in; -1 for one it cannot draw.
int terminalWidth(char32_t c) {
    // Latin, with its accents, is all one column wide.
    if (c < 0x300) return 1;
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (!utf8) return 1;
    locale_t previous = ::uselocale(utf8);
    int width = ::wcwidth(static_cast<wchar_t>(c));
    ::uselocale(previous);
    return width;
}

bool plainAscii(std::string_view text) {
    for (char byte : text)
        if (byte < 0x20 || byte == 0x7F) return false;
    return true;
}

}  // namespace

bool printableCharacter(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || noncharacter(c)) return false;
    return terminalWidth(c) >= 0;
}

std::size_t columnsOf(char32_t c) {
    return static_cast<std::size_t>(std::max(terminalWidth(c), 0));
}

std::string shownText(std::string_view text, LineBreaks lineBreaks) {
    // The bytes of `char` are signed here: a byte past ASCII is negative and not plain.
    if (plainAscii(text)) return std::string(text);
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        std::optional<Utf8Char> decoded = decodeUtf8(text);
        std::size_t length = decoded ? decoded->length : 1;
        bool lineBreak =
            decoded && (decoded->value == '\t' || decoded->value == '\r' || decoded->value == '\n');
        if (decoded &&
            (printableCharacter(decoded->value) || (lineBreak && lineBreaks == LineBreaks::kept)))
            shown.append(text.substr(0, length));
        else
            shown += replacement;
        text.remove_prefix(length);
    }
    return shown;
}

std::size_t columnsOf(std::string_view shown) {
    std::size_t columns = 0;
    while (!shown.empty()) {
        std::optional<Utf8Char> decoded = decodeUtf8(shown);
        if (!decoded) return columns + shown.size();
        columns += columnsOf(decoded->value);
        shown.remove_prefix(decoded->length);
    }
    return columns;
}

std::string leadingColumns(std::string_view shown, std::size_t columns) {
    std::size_t used = 0, end = 0;
    while (end < shown.size()) {
        std::optional<Utf8Char> decoded = decodeUtf8(shown.substr(end));
        std::size_t length = decoded ? decoded->length : 1;
        std::size_t width = decoded ? columnsOf(decoded->value) : 1;
        if (used + width > columns) break;
        used += width;
        end += length;
    }
    return std::string(shown.substr(0, end));
}

std::string cutToColumns(std::string_view shown, std::size_t columns) {
    if (columnsOf(shown) <= columns) return std::string(shown);
    if (columns == 0) return {};
    // The ellipsis takes a column of its own.
    return leadingColumns(shown, columns - 1) + "…";
}

}  // namespace tasto
