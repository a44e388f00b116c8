#include "soak/random_input.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tasto::soak {

namespace {

// Letters the program knows (CP852 has them) and some it drops (no CP852 code).
constexpr std::array<std::string_view, 18> lettersInUtf8 = {
    "č", "ć", "ž", "š", "đ", "Č", "Ć", "Ž", "Š", "Đ", "ä", "ö", "ü", "ß", "€", "ж", "™", "😀",
};

// Page Up is left out: its second code is the main menu's I, which ends the program.
constexpr std::array<std::string_view, 64> keySequences = {
    "\x1b[A",      "\x1b[B",    "\x1b[C",     "\x1b[D",    "\x1b[H",        "\x1b[F",
    "\x1bOA",      "\x1bOB",    "\x1bOC",     "\x1bOD",    "\x1bOH",        "\x1bOF",
    "\x1bOP",      "\x1bOQ",    "\x1bOR",     "\x1bOS",    "\x1bO2P",       "\x1bO5S",
    "\x1b[1;2A",   "\x1b[1;5B", "\x1b[1;3C",  "\x1b[1;8D", "\x1b[1;5H",     "\x1b[1;2F",
    "\x1b[1~",     "\x1b[2~",   "\x1b[3~",    "\x1b[4~",   "\x1b[6~",       "\x1b[7~",
    "\x1b[8~",     "\x1b[11~",  "\x1b[12~",   "\x1b[13~",  "\x1b[14~",      "\x1b[15~",
    "\x1b[17~",    "\x1b[18~",  "\x1b[19~",   "\x1b[20~",  "\x1b[21~",      "\x1b[23~",
    "\x1b[24~",    "\x1b[3;5~", "\x1b[15;2~", "\x1b[2$",   "\x1b[3^",       "\x1b[7@",
    "\x1b[a",      "\x1b[d",    "\x1bOa",     "\x1bOc",    "\x1b[[A",       "\x1b[[E",
    "\x1bOp",      "\x1bOy",    "\x1bOM",     "\x1bOj",    "\x1b[<0;12;5M", "\x1b[?1;2c",
    "\x1b[12;40R", "\x1b[200~", "\x1b[201~",  "\x1b[99~",
};

constexpr std::array<std::string_view, 14> utf8Fragments = {
    "\xc3",         "\xe2\x82",         "\xf0\x9f\x98",
    "\x80",         "\xbf\xbf",         "\x8a\x8b\x8c",
    "\xc0\x80",     "\xe0\x80\x80",     "\xf0\x80\x80\x80",
    "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xf5",
    "\xff\xfe",     "\xc3\x41",
};

// Words without the letters the soak keeps to itself.
constexpr std::array<std::string_view, 16> words = {
    "Tastatura", "vježba", "brzo", "greška", "ruke", "palac", "slova", "Osor",
    "Pag",       "Pula",   "more", "šuma",   "čaša", "đak",   "kuća",  "žuto",
};

constexpr std::string_view sequenceBytes = "0123456789;:<=>? !\"#%&'()*+,-./";

}  // namespace

int RandomInput::below(int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

bool RandomInput::chance(double p) {
    return std::bernoulli_distribution(p)(engine_);
}

template <typename Table>
auto pick(RandomInput& input, const Table& table) {
    return table[static_cast<std::size_t>(input.below(static_cast<int>(table.size())))];
}

std::string RandomInput::key() {
    int kind = below(100);
    if (kind < 60) return std::string(1, static_cast<char>(0x20 + below(0x5F)));
    if (kind < 75) return std::string(pick(*this, lettersInUtf8));
    if (kind < 82) return " ";
    if (kind < 88) return chance(0.8) ? "\r" : "\n";
    if (kind < 93) return chance(0.7) ? "\x7f" : "\x08";
    if (kind < 95) return "\x1b";
    return std::string(1, static_cast<char>(below(0x20)));
}

std::string RandomInput::sequence() {
    return std::string(pick(*this, keySequences));
}

std::string RandomInput::cutSequence() {
    std::string whole = sequence();
    return whole.substr(0, static_cast<std::size_t>(1 + below(static_cast<int>(whole.size()) - 1)));
}

std::string RandomInput::overlongSequence() {
    switch (below(4)) {
        case 0: {
            std::string bytes = "\x1b[";
            for (int n = 30 + below(400); n > 0; --n) bytes += pick(*this, sequenceBytes);
            return bytes += static_cast<char>(0x40 + below(0x3F));
        }
        case 1:
            return "\x1bO" + std::string(static_cast<std::size_t>(30 + below(100)), '7') + "P";
        case 2:
            return "\x1b]0;" + std::string(static_cast<std::size_t>(below(300)), 'x') + "\x07";
        default:
            return std::string(static_cast<std::size_t>(2 + below(40)), '\x1b');
    }
}

std::string RandomInput::utf8Fragment() {
    return std::string(pick(*this, utf8Fragments));
}

std::string RandomInput::burst(std::size_t bytes) {
    std::string out;
    while (out.size() < bytes) {
        switch (below(10)) {
            case 0:
                out += sequence();
                break;
            case 1:
                out += cutSequence();
                break;
            case 2:
                out += utf8Fragment();
                break;
            case 3:
                if (chance(0.1)) out += overlongSequence();
                break;
            default:
                out += key();
        }
    }
    return out;
}

std::string RandomInput::paste(std::size_t bytes) {
    std::string out = chance(0.2) ? "\x1b[200~" : "";
    std::size_t lineStart = 0;
    while (out.size() < bytes) {
        out += pick(*this, words);
        if (out.size() - lineStart > 60) {
            out += chance(0.7) ? "\n" : "\r\n";
            lineStart = out.size();
        } else {
            out += chance(0.1) ? ", " : " ";
        }
    }
    if (out.starts_with("\x1b[200~")) out += "\x1b[201~";
    return out;
}

std::string withoutReservedKeys(std::string bytes) {
    std::erase_if(bytes, [](char c) {
        return c == 0x03 || c == 0x1a || c == 'i' || c == 'I' || c == 'z' || c == 'Z';
    });
    return bytes;
}

}  // namespace tasto::soak
