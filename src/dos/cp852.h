#pragma once
// Code page 852, the character set of every cell, key and text of the program.
//
// Sources are written in UTF-8; the literal suffix _cp turns them into CP852 bytes while
// compiling, and a character the code page lacks stops the build.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tasto {

// Screen text is a type of its own, so that UTF-8 or bytes of unknown meaning cannot reach a
// screen by mistake: only the _cp literal below, the converters of this file and the codes
// read from keys, files and journals (fromCodes) make it, and the console writes nothing
// else. Both forms are thin wrappers that cost what the std::string and std::string_view
// they hold cost.

// A view of CP852 codes.
class TextView {
public:
    constexpr TextView() = default;
    // For codes that are CP852 already: read from a key, a file or a journal.
    static constexpr TextView fromCodes(std::string_view codes) { return TextView(codes); }

    constexpr std::string_view codes() const { return codes_; }
    constexpr std::size_t size() const { return codes_.size(); }
    constexpr bool empty() const { return codes_.empty(); }
    constexpr char operator[](std::size_t i) const { return codes_[i]; }
    constexpr const char* begin() const { return codes_.data(); }
    constexpr const char* end() const { return codes_.data() + codes_.size(); }
    constexpr TextView substr(std::size_t from, std::size_t count = std::string_view::npos) const {
        return TextView(codes_.substr(from, count));
    }
    constexpr bool starts_with(TextView front) const { return codes_.starts_with(front.codes_); }
    friend constexpr bool operator==(TextView, TextView) = default;

private:
    constexpr explicit TextView(std::string_view codes) : codes_(codes) {}
    std::string_view codes_;
};

// A string of CP852 codes, at most 255 of them where the program keeps one.
class Text {
public:
    static constexpr std::size_t npos = std::string::npos;

    Text() = default;
    explicit Text(TextView text) : codes_(text.codes()) {}
    Text(std::size_t count, char code) : codes_(count, code) {}
    Text(std::initializer_list<char> codes) : codes_(codes) {}
    // For codes that are CP852 already: read from a key, a file or a journal.
    static Text fromCodes(std::string codes) {
        Text text;
        text.codes_ = std::move(codes);
        return text;
    }

    Text& operator=(TextView text) {
        codes_ = text.codes();
        return *this;
    }

    operator TextView() const { return TextView::fromCodes(codes_); }
    const std::string& codes() const { return codes_; }
    std::size_t size() const { return codes_.size(); }
    bool empty() const { return codes_.empty(); }
    char operator[](std::size_t i) const { return codes_[i]; }
    char& operator[](std::size_t i) { return codes_[i]; }
    char back() const { return codes_.back(); }
    std::string::const_iterator begin() const { return codes_.begin(); }
    std::string::const_iterator end() const { return codes_.end(); }
    TextView substr(std::size_t from, std::size_t count = npos) const {
        return TextView(*this).substr(from, count);
    }
    std::size_t find(char code, std::size_t from = 0) const { return codes_.find(code, from); }
    std::size_t find_first_not_of(char code, std::size_t from = 0) const {
        return codes_.find_first_not_of(code, from);
    }
    std::size_t find_last_not_of(char code) const { return codes_.find_last_not_of(code); }

    void push_back(char code) { codes_.push_back(code); }
    void pop_back() { codes_.pop_back(); }
    void clear() { codes_.clear(); }
    void reserve(std::size_t count) { codes_.reserve(count); }
    void resize(std::size_t count, char code) { codes_.resize(count, code); }
    void resize(std::size_t count) { codes_.resize(count); }
    void erase(std::size_t from, std::size_t count = npos) { codes_.erase(from, count); }
    Text& operator+=(TextView more) {
        codes_ += more.codes();
        return *this;
    }
    Text& operator+=(char code) {
        codes_ += code;
        return *this;
    }
    friend bool operator==(const Text&, const Text&) = default;

private:
    std::string codes_;
};

inline bool operator==(const Text& a, TextView b) {
    return TextView(a) == b;
}
inline Text operator+(TextView a, TextView b) {
    Text joined(a);
    joined += b;
    return joined;
}
inline Text operator+(Text a, TextView b) {
    a += b;
    return a;
}
inline Text operator+(Text a, char code) {
    a += code;
    return a;
}

// The glyph of each code. Codes 0 to 31 show the classic console glyphs (16 is the
// right-pointing triangle, 30 and 31 the up and down triangles); code 0 shows as a blank.
inline constexpr std::array<char32_t, 256> cp852ToUnicode = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x016F, 0x0107, 0x00E7, 0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A, 0x015B, 0x00D6, 0x00DC, 0x0164,
    0x0165, 0x0141, 0x00D7, 0x010D, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x011A, 0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x00A4, 0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x0143,
    0x0144, 0x0148, 0x0160, 0x0161, 0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x02D9, 0x0171,
    0x0158, 0x0159, 0x25A0, 0x00A0,
};

// The CP852 code of a Unicode character, if the code page has it. Codes 0 to 31 are not
// found this way: typed or written, those are control codes, not glyphs.
constexpr std::optional<uint8_t> unicodeToCp852(char32_t c) {
    if (c >= 32 && c < 127) return static_cast<uint8_t>(c);
    for (int code = 127; code < 256; ++code)
        if (cp852ToUnicode[code] == c) return static_cast<uint8_t>(code);
    return std::nullopt;
}

// The decimal digits of the value, with a leading - when it is negative: codes that CP852
// shares with ASCII. Held in place, for the figures drawn on every key, which make no
// string for them.
class DecimalCodes {
public:
    explicit constexpr DecimalCodes(long value) {
        // The magnitude as unsigned, which holds that of the most negative value too.
        unsigned long magnitude =
            value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        do {
            codes_[--first_] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude > 0);
        if (value < 0) codes_[--first_] = '-';
    }

    constexpr TextView view() const {
        return TextView::fromCodes({codes_.data() + first_, codes_.size() - first_});
    }
    constexpr std::size_t size() const { return codes_.size() - first_; }

private:
    // A sign and the twenty digits of the largest magnitude.
    std::array<char, 21> codes_{};
    std::size_t first_ = codes_.size();
};

inline Text decimalText(long value) {
    return Text(DecimalCodes(value).view());
}

// UTF-8 text of the screen model's codes, as a terminal shows them.
std::string cp852ToUtf8(std::string_view cp852);
inline std::string cp852ToUtf8(TextView text) {
    return cp852ToUtf8(text.codes());
}
void appendUtf8(std::string& out, char32_t c);

// Decodes one UTF-8 character from the front of `in`; returns the character and the
// number of bytes it took, or nullopt for a malformed or incomplete sequence.
struct Utf8Char {
    char32_t value;
    std::size_t length;
};
std::optional<Utf8Char> decodeUtf8(std::string_view in);

namespace detail {

template <std::size_t N>
struct Utf8Literal {
    char bytes[N];
    consteval Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
    }
};

// constexpr rather than consteval: clang 14 rejects a consteval call on a loop variable
// inside the consteval templates below, and the fuzzers are built with clang.
constexpr std::size_t utf8Length(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

template <Utf8Literal S>
consteval std::size_t cp852Length() {
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < sizeof(S.bytes); i += utf8Length(S.bytes[i])) ++count;
    return count;
}

template <Utf8Literal S>
consteval std::array<char, cp852Length<S>()> encodeCp852() {
    std::array<char, cp852Length<S>()> out{};
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < sizeof(S.bytes);) {
        auto lead = static_cast<unsigned char>(S.bytes[i]);
        std::size_t len = utf8Length(lead);
        char32_t c = len == 1 ? lead : lead & (0x3F >> (len - 1));
        for (std::size_t k = 1; k < len; ++k)
            c = (c << 6) | (static_cast<unsigned char>(S.bytes[i + k]) & 0x3F);
        auto code = unicodeToCp852(c);
        if (!code) throw "character missing from code page 852";
        out[n++] = static_cast<char>(*code);
        i += len;
    }
    return out;
}

template <Utf8Literal S>
inline constexpr auto cp852Bytes = encodeCp852<S>();

}  // namespace detail

// "Samo mala slova"_cp is the CP852 form of the UTF-8 literal, made while compiling.
template <detail::Utf8Literal S>
constexpr TextView operator""_cp() {
    return TextView::fromCodes({detail::cp852Bytes<S>.data(), detail::cp852Bytes<S>.size()});
}

}  // namespace tasto
