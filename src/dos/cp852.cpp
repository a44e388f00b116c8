#include "dos/cp852.h"

namespace tasto {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string cp852ToUtf8(std::string_view cp852) {
    std::string out;
    out.reserve(cp852.size() * 2);
    for (char ch : cp852) appendUtf8(out, cp852ToUnicode[static_cast<unsigned char>(ch)]);
    return out;
}

std::optional<Utf8Char> decodeUtf8(std::string_view in) {
    if (in.empty()) return std::nullopt;
    auto lead = static_cast<unsigned char>(in[0]);
    std::size_t len;
    char32_t value;
    char32_t least;
    if (lead < 0x80) return Utf8Char{lead, 1};
    if ((lead & 0xE0) == 0xC0) {
        len = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (in.size() < len) return std::nullopt;
    for (std::size_t k = 1; k < len; ++k) {
        auto next = static_cast<unsigned char>(in[k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return Utf8Char{value, len};
}

}  // namespace tasto
