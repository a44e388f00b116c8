#include "ansi/terminfo.h"

#include <cstddef>
#include <cstdint>

namespace tasto {

namespace {

constexpr int legacyMagic = 0432;
constexpr int wideNumbersMagic = 01036;
// Places in the boolean and string sections, fixed by the terminfo format.
constexpr std::size_t backColourEraseIndex = 28;
constexpr std::size_t cursorAddressIndex = 10;

int shortAt(std::string_view bytes, std::size_t at) {
    auto low = static_cast<unsigned char>(bytes[at]);
    auto high = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
}

}  // namespace

std::optional<TerminfoEntry> parseTerminfo(std::string_view bytes) {
    constexpr std::size_t headerSize = 12;
    if (bytes.size() < headerSize) return std::nullopt;
    int magic = shortAt(bytes, 0);
    if (magic != legacyMagic && magic != wideNumbersMagic) return std::nullopt;
    int namesSize = shortAt(bytes, 2), booleanCount = shortAt(bytes, 4);
    int numberCount = shortAt(bytes, 6), stringCount = shortAt(bytes, 8);
    int tableSize = shortAt(bytes, 10);
    if (namesSize < 0 || booleanCount < 0 || numberCount < 0 || stringCount < 0 || tableSize < 0)
        return std::nullopt;
    std::size_t booleans = headerSize + static_cast<std::size_t>(namesSize);
    std::size_t numbers = booleans + static_cast<std::size_t>(booleanCount);
    numbers += numbers % 2;  // numbers start on an even byte
    std::size_t numberSize = magic == wideNumbersMagic ? 4 : 2;
    std::size_t offsets = numbers + static_cast<std::size_t>(numberCount) * numberSize;
    std::size_t table = offsets + static_cast<std::size_t>(stringCount) * 2;
    std::size_t end = table + static_cast<std::size_t>(tableSize);
    if (end > bytes.size()) return std::nullopt;

    TerminfoEntry entry;
    if (backColourEraseIndex < static_cast<std::size_t>(booleanCount))
        entry.erasesInColour = bytes[booleans + backColourEraseIndex] == 1;
    if (cursorAddressIndex < static_cast<std::size_t>(stringCount)) {
        // Negative offsets stand for an absent or cancelled capability.
        int offset = shortAt(bytes, offsets + cursorAddressIndex * 2);
        if (offset >= 0 && offset < tableSize) {
            std::string_view strings = bytes.substr(table, static_cast<std::size_t>(tableSize));
            std::string_view rest = strings.substr(static_cast<std::size_t>(offset));
            std::size_t length = rest.find('\0');
            if (length != std::string_view::npos)
                entry.cursorAddress = std::string(rest.substr(0, length));
        }
    }
    return entry;
}

}  // namespace tasto
