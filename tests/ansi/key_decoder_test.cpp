#include "ansi/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tasto {
namespace {

using Codes = std::vector<uint8_t>;

// The codes of one read.
Codes fed(KeyDecoder& decoder, std::string_view bytes) {
    Codes codes;
    decoder.feed(bytes, codes);
    return codes;
}

// The codes the pause after the reads gives.
Codes finished(KeyDecoder& decoder) {
    Codes codes;
    decoder.finish(codes);
    return codes;
}

// Everything the bytes give, the pause after them included.
Codes decode(std::string_view bytes) {
    KeyDecoder decoder;
    Codes codes = fed(decoder, bytes);
    Codes last = finished(decoder);
    codes.insert(codes.end(), last.begin(), last.end());
    return codes;
}

struct SequenceCase {
    const char* terminal;
    const char* bytes;
    Codes codes;
};

TEST(KeyDecoder, ReadsTheSequencesTerminalsSend) {
    const SequenceCase cases[] = {
        // xterm and its kin, normal and application cursor keys
        {"xterm up", "\x1b[A", {0, 72}},
        {"xterm down", "\x1b[B", {0, 80}},
        {"xterm right", "\x1b[C", {0, 77}},
        {"xterm left", "\x1b[D", {0, 75}},
        {"xterm app up", "\x1bOA", {0, 72}},
        {"xterm app left", "\x1bOD", {0, 75}},
        {"xterm home", "\x1b[H", {0, 71}},
        {"xterm end", "\x1b[F", {0, 79}},
        {"xterm app home", "\x1bOH", {0, 71}},
        {"xterm app end", "\x1bOF", {0, 79}},
        {"xterm insert", "\x1b[2~", {0, 82}},
        {"xterm delete", "\x1b[3~", {0, 83}},
        {"xterm page up", "\x1b[5~", {0, 73}},
        {"xterm page down", "\x1b[6~", {0, 81}},
        {"xterm F1", "\x1bOP", {0, 59}},
        {"xterm F4", "\x1bOS", {0, 62}},
        {"xterm F5", "\x1b[15~", {0, 63}},
        {"xterm F6", "\x1b[17~", {0, 64}},
        {"xterm F10", "\x1b[21~", {0, 68}},
        {"xterm F11", "\x1b[23~", {0, 133}},
        {"xterm F12", "\x1b[24~", {0, 134}},
        // modifiers give the codes the PC keyboard gave
        {"xterm ctrl up", "\x1b[1;5A", {0, 141}},
        {"xterm shift F1", "\x1b[1;2P", {0, 84}},
        {"xterm ctrl delete", "\x1b[3;5~", {0, 147}},
        {"xterm shift F10", "\x1b[21;2~", {0, 93}},
        {"old xterm shift F1", "\x1bO2P", {0, 84}},
        {"xterm shift tab", "\x1b[Z", {0, 15}},
        // tmux and screen
        {"tmux home", "\x1b[1~", {0, 71}},
        {"tmux end", "\x1b[4~", {0, 79}},
        {"screen F1", "\x1bOP", {0, 59}},
        // rxvt
        {"rxvt home", "\x1b[7~", {0, 71}},
        {"rxvt end", "\x1b[8~", {0, 79}},
        {"rxvt F1", "\x1b[11~", {0, 59}},
        {"rxvt F3", "\x1b[13~", {0, 61}},
        {"rxvt shift up", "\x1b[a", {0, 72}},
        {"rxvt ctrl left", "\x1bOd", {0, 115}},
        {"rxvt shift delete", "\x1b[3$", {0, 83}},
        {"rxvt ctrl page up", "\x1b[5^", {0, 132}},
        {"rxvt ctrl shift home", "\x1b[7@", {0, 119}},
        // the Linux console
        {"linux F1", "\x1b[[A", {0, 59}},
        {"linux F5", "\x1b[[E", {0, 63}},
        {"linux F6", "\x1b[17~", {0, 64}},
        {"linux home", "\x1b[1~", {0, 71}},
        // the application keypad types what it shows
        {"keypad enter", "\x1bOM", {13}},
        {"keypad 7", "\x1bOw", {'7'}},
        {"keypad minus", "\x1bOm", {'-'}},
    };
    for (const SequenceCase& c : cases) EXPECT_EQ(decode(c.bytes), c.codes) << c.terminal;
}

// xterm's modifier parameter is 1 + Shift 1 + Alt 2 + Ctrl 4 (+ Meta 8, taken for Alt).
TEST(KeyDecoder, ModifiedFunctionAndEditingKeysGiveTheirOwnCodes) {
    struct Modified {
        const char* key;
        std::string plain;  // the sequence, with %d where the modifier parameter goes
        int shift, ctrl, alt;
    };
    // The second codes after 0, as the PC keyboard BIOS gave them: the editing keys had no
    // code of their own with Shift.
    const Modified keys[] = {
        {"F1", "\x1b[1;%dP", 84, 94, 104},      {"F2", "\x1b[1;%dQ", 85, 95, 105},
        {"F4", "\x1b[1;%dS", 87, 97, 107},      {"F5", "\x1b[15;%d~", 88, 98, 108},
        {"F9", "\x1b[20;%d~", 92, 102, 112},    {"F10", "\x1b[21;%d~", 93, 103, 113},
        {"F11", "\x1b[23;%d~", 135, 137, 139},  {"F12", "\x1b[24;%d~", 136, 138, 140},
        {"Left", "\x1b[1;%dD", 75, 115, 155},   {"Right", "\x1b[1;%dC", 77, 116, 157},
        {"Up", "\x1b[1;%dA", 72, 141, 152},     {"Down", "\x1b[1;%dB", 80, 145, 160},
        {"Home", "\x1b[1;%dH", 71, 119, 151},   {"End", "\x1b[1;%dF", 79, 117, 159},
        {"PgUp", "\x1b[5;%d~", 73, 132, 153},   {"PgDn", "\x1b[6;%d~", 81, 118, 161},
        {"Insert", "\x1b[2;%d~", 82, 146, 162}, {"Delete", "\x1b[3;%d~", 83, 147, 163},
    };
    auto with = [](const std::string& pattern, int parameter) {
        char bytes[32];
        std::snprintf(bytes, sizeof bytes, pattern.c_str(), parameter);
        return decode(bytes);
    };
    for (const Modified& k : keys) {
        auto codes = [](int code) { return Codes{0, static_cast<uint8_t>(code)}; };
        EXPECT_EQ(with(k.plain, 2), codes(k.shift)) << "Shift+" << k.key;
        EXPECT_EQ(with(k.plain, 5), codes(k.ctrl)) << "Ctrl+" << k.key;
        EXPECT_EQ(with(k.plain, 3), codes(k.alt)) << "Alt+" << k.key;
        EXPECT_EQ(with(k.plain, 9), codes(k.alt)) << "Meta+" << k.key;
        // Of several, Alt before Ctrl before Shift.
        EXPECT_EQ(with(k.plain, 6), codes(k.ctrl)) << "Ctrl+Shift+" << k.key;
        EXPECT_EQ(with(k.plain, 7), codes(k.alt)) << "Ctrl+Alt+" << k.key;
    }
    // F1 to F10 in a row: Shift 84-93, Ctrl 94-103, Alt 104-113.
    const char* fKeys[] = {"\x1bO%dP",    "\x1bO%dQ",    "\x1bO%dR",    "\x1bO%dS",
                           "\x1b[15;%d~", "\x1b[17;%d~", "\x1b[18;%d~", "\x1b[19;%d~",
                           "\x1b[20;%d~", "\x1b[21;%d~"};
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(with(fKeys[n], 2), (Codes{0, static_cast<uint8_t>(84 + n)}))
            << "Shift+F" << n + 1;
        EXPECT_EQ(with(fKeys[n], 5), (Codes{0, static_cast<uint8_t>(94 + n)})) << "Ctrl+F" << n + 1;
        EXPECT_EQ(with(fKeys[n], 3), (Codes{0, static_cast<uint8_t>(104 + n)})) << "Alt+F" << n + 1;
    }
}

TEST(KeyDecoder, SwallowsUnknownSequencesWhole) {
    const char* unknown[] = {
        "\x1b[E",         // keypad 5
        "\x1b[25~",       // rxvt shift F3
        "\x1b[200~",      // paste start
        "\x1b[27;5;13~",  // xterm's modified Enter
        "\x1b[?1;2c",     // a device report
        "\x1b[[Z",        // no such Linux console key
        "\x1bO5E",        // keypad 5 with a modifier
        "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14x",
    };
    for (const char* bytes : unknown) EXPECT_EQ(decode(bytes), Codes{}) << bytes + 1;
    EXPECT_EQ(decode("a\x1b[99~b"), (Codes{'a', 'b'}));
    // Cut off by a control byte: the sequence is dropped, the byte is a key.
    EXPECT_EQ(decode("\x1b[1\r"), Codes{13});
}

TEST(KeyDecoder, GivesControlKeysTheirDosCodes) {
    EXPECT_EQ(decode("\r"), Codes{13});
    // Enter sends 13 in raw mode; 10 is Ctrl+J, a control code of its own.
    EXPECT_EQ(decode("\n"), Codes{10});
    EXPECT_EQ(decode("\x7f"), Codes{8});
    EXPECT_EQ(decode("\b"), Codes{8});
    EXPECT_EQ(decode("\t"), Codes{9});
    EXPECT_EQ(decode("\x01\x03\x1a"), (Codes{1, 3, 26}));
    // Ctrl+Space sends 0, which would read as the start of an extended key.
    EXPECT_EQ(decode(std::string("x\0y", 3)), (Codes{'x', 'y'}));
}

TEST(KeyDecoder, TurnsTypedLettersIntoCodePage852) {
    EXPECT_EQ(decode("č"), Codes{159});
    EXPECT_EQ(decode("ćČšŠđĐžŽ"), (Codes{134, 172, 231, 230, 208, 209, 167, 166}));
    EXPECT_EQ(decode("Tipkaj brže!"),
              (Codes{'T', 'i', 'p', 'k', 'a', 'j', ' ', 'b', 'r', 167, 'e', '!'}));
    // Characters the code page lacks, and bytes that are no UTF-8, are dropped.
    EXPECT_EQ(decode("a€b"), (Codes{'a', 'b'}));
    EXPECT_EQ(decode("a😀b"), (Codes{'a', 'b'}));
    EXPECT_EQ(decode("a\xff\x80"
                     "b"),
              (Codes{'a', 'b'}));
    EXPECT_EQ(decode("a\xc4"
                     "b"),
              (Codes{'a', 'b'}));
    EXPECT_EQ(decode("\xc0\xafx"), Codes{'x'});  // an overlong '/'
}

TEST(KeyDecoder, TellsALoneEscapeFromTheStartOfASequence) {
    KeyDecoder decoder;
    EXPECT_EQ(fed(decoder, "\x1b"), Codes{});
    EXPECT_TRUE(decoder.pending());
    EXPECT_EQ(finished(decoder), Codes{27});
    EXPECT_FALSE(decoder.pending());
}

struct ReadsCase {
    const char* keys;
    std::vector<std::string> reads;
    Codes codes;
};

// Escape and a key in one read are Alt and that key; an Escape that ends its read is the
// Escape key, whatever comes next.
TEST(KeyDecoder, MakesAnAltChordOnlyOfEscapeAndAKeyInOneRead) {
    const ReadsCase cases[] = {
        {"Alt+x", {"\x1bx"}, {0, 45}},
        {"Alt+Q, Alt+P, with Shift", {"\x1bq\x1bP"}, {0, 16, 0, 25}},
        {"Alt+A, Alt+L",
         {"\x1b"
          "a\x1bl"},
         {0, 30, 0, 38}},
        {"Alt+Z, Alt+M", {"\x1bZ\x1bm"}, {0, 44, 0, 50}},
        {"Alt+1, Alt+0, Alt+-, Alt+=",
         {"\x1b"
          "1\x1b"
          "0\x1b-\x1b="},
         {0, 120, 0, 129, 0, 130, 0, 131}},
        {"Alt+Shift+O, waited on as a sequence", {"\x1bO"}, {0, 24}},
        // Alt chords DOS gave codes of their own that screens act on (Alt+] was 27) or
        // none at all
        {"Alt+] and Alt+[", {"\x1b]\x1b["}, {0, 2, 0, 2}},
        {"Alt+Enter, Alt+Backspace", {"\x1b\r\x1b\x7f"}, {0, 2, 0, 2}},
        {"Alt+č, its bytes cut by the reads", {"\x1b\xc4", "\x8d"}, {0, 2}},
        {"rxvt's Alt+Up, cut by the reads", {"\x1b\x1b", "[A"}, {0, 152}},
        {"a paste holding Escape and a letter", {"ab\x1bxcd"}, {'a', 'b', 0, 45, 'c', 'd'}},
        // Escape pressed by a person, with the next key close behind
        {"Escape, x", {"\x1b", "x"}, {27, 'x'}},
        {"letters, Escape, letters", {"ab\x1b", "cd"}, {'a', 'b', 27, 'c', 'd'}},
        {"Escape, Escape, x", {"\x1b", "\x1b", "x"}, {27, 27, 'x'}},
        {"Escape, O", {"\x1b", "O"}, {27, 'O'}},
        {"Escape, Alt+x", {"\x1b", "\x1bx"}, {27, 0, 45}},
        {"Escape, up", {"\x1b", "\x1b[A"}, {27, 0, 72}},
        {"Escape twice in one read", {"\x1b\x1b"}, {27, 27}},
        {"Escape, Alt+x in one read", {"\x1b\x1bx"}, {27, 0, 45}},
        // a sequence still goes on from an Escape that ended its read
        {"up, cut after the Escape", {"\x1b", "[A"}, {0, 72}},
    };
    for (const ReadsCase& c : cases) {
        KeyDecoder decoder;
        Codes codes;
        for (const std::string& read : c.reads) {
            Codes more = fed(decoder, read);
            codes.insert(codes.end(), more.begin(), more.end());
        }
        Codes last = finished(decoder);
        codes.insert(codes.end(), last.begin(), last.end());
        EXPECT_EQ(codes, c.codes) << c.keys;
    }
}

TEST(KeyDecoder, JoinsSequencesAndLettersSplitAcrossReads) {
    const std::vector<const char*> pieces[] = {
        {"\x1b", "[", "2", "1", "~"},
        {"\x1b[", "1;5", "A"},
        {"\x1bO", "P"},
        {"\x1b[[", "B"},
        {"x\x1b", "[B"},
        {"\xc4", "\x8d"},
        {"\xf0\x9f", "\x98\x80", "z"},
    };
    const Codes expected[] = {{0, 68}, {0, 141}, {0, 59}, {0, 60}, {'x', 0, 80}, {159}, {'z'}};
    for (std::size_t i = 0; i < std::size(pieces); ++i) {
        KeyDecoder decoder;
        Codes codes;
        for (const char* piece : pieces[i]) {
            Codes more = fed(decoder, piece);
            codes.insert(codes.end(), more.begin(), more.end());
        }
        EXPECT_FALSE(decoder.pending()) << i;
        EXPECT_EQ(codes, expected[i]) << i;
    }

    // A sequence cut off by the wait is no key, and what follows is read afresh.
    KeyDecoder decoder;
    EXPECT_EQ(fed(decoder, "\x1b[1"), Codes{});
    EXPECT_EQ(finished(decoder), Codes{});
    EXPECT_EQ(fed(decoder, "A"), Codes{'A'});
    EXPECT_EQ(fed(decoder, "\xc4"), Codes{});
    EXPECT_EQ(finished(decoder), Codes{});
}

// Bytes as terminals and typists mix them: sequence openers and parameters, letters,
// controls, pieces of UTF-8, and stray bytes.
std::string randomInput(std::mt19937& random) {
    static const std::string pieces[] = {
        "\x1b", "[",    "O",    "[",    "1",    "5",    ";",    "2",    "~",
        "$",    "^",    "A",    "P",    "a",    "E",    "?",    "x",    "\r",
        "\x7f", "\x03", "\xc4", "\x8d", "\xe2", "\x82", "\xac", "\xf0", " ",
    };
    std::string input;
    int length = std::uniform_int_distribution<int>(0, 80)(random);
    for (int i = 0; i < length; ++i) {
        if (random() % 10 == 0)
            input += static_cast<char>(random() % 256);
        else
            input += pieces[random() % std::size(pieces)];
    }
    return input;
}

std::set<uint8_t> codesIn(std::initializer_list<std::pair<int, int>> ranges) {
    std::set<uint8_t> codes;
    for (auto [first, last] : ranges)
        for (int code = first; code <= last; ++code) codes.insert(static_cast<uint8_t>(code));
    return codes;
}

// The second codes of the extended keys that sequences give (Shift+Tab, the function and
// editing keys alone and with modifiers), and those Alt chords give.
const std::set<uint8_t> sequenceCodes = codesIn({{15, 15},
                                                 {59, 68},
                                                 {71, 73},
                                                 {75, 75},
                                                 {77, 77},
                                                 {79, 113},
                                                 {115, 119},
                                                 {132, 141},
                                                 {145, 147},
                                                 {151, 153},
                                                 {155, 155},
                                                 {157, 157},
                                                 {159, 163}});
std::set<uint8_t> sequenceAndAltCodes() {
    std::set<uint8_t> codes = sequenceCodes;
    codes.merge(codesIn({{16, 25}, {30, 38}, {44, 50}, {120, 131}, {2, 2}}));
    return codes;
}

// The codes of the bytes fed in reads as long as `lengthAt` says, then the pause.
template <typename LengthAt>
Codes decodeInReads(std::string_view input, LengthAt lengthAt) {
    KeyDecoder decoder;
    Codes codes;
    for (std::size_t at = 0; at < input.size();) {
        std::size_t length = lengthAt(at);
        Codes more = fed(decoder, input.substr(at, length));
        codes.insert(codes.end(), more.begin(), more.end());
        at += length;
    }
    Codes last = finished(decoder);
    codes.insert(codes.end(), last.begin(), last.end());
    return codes;
}

bool onlyKnownExtendedKeys(const Codes& codes, const std::set<uint8_t>& known) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] != 0) continue;
        if (++i == codes.size() || !known.contains(codes[i])) return false;
    }
    return true;
}

TEST(KeyDecoder, GivesTheSameKeysWhereverReadsCutButAfterAnEscapeAndOnlyKnownExtendedKeys) {
    const std::set<uint8_t> known = sequenceAndAltCodes();
    std::mt19937 random(2024);
    for (int round = 0; round < 20000; ++round) {
        std::string input = randomInput(random);
        Codes whole = decode(input);
        ASSERT_TRUE(onlyKnownExtendedKeys(whole, known)) << testing::PrintToString(input);
        Codes split = decodeInReads(input, [&](std::size_t at) {
            std::size_t end = std::min(input.size(), at + 1 + random() % 4);
            while (end < input.size() && input[end - 1] == '\x1b') ++end;
            return end - at;
        });
        ASSERT_EQ(split, whole) << testing::PrintToString(input);
        // A byte a read, as a person types: every Escape ends its read, so no chord.
        Codes slow = decodeInReads(input, [](std::size_t) { return 1; });
        ASSERT_TRUE(onlyKnownExtendedKeys(slow, sequenceCodes)) << testing::PrintToString(input);
    }
    // An overlong sequence is dropped to its end, wherever the reads cut it.
    std::string overlong = "\x1b[" + std::string(40, '1') + "Ax";
    EXPECT_EQ(decode(overlong), Codes{'x'});
}

}  // namespace
}  // namespace tasto
