#include "ansi/key_decoder.h"

#include <optional>

#include "dos/cp852.h"
#include "dos/key_path.h"
#include "dos/keys.h"

namespace tasto {

namespace {

constexpr char escapeByte = 0x1B;
// A sequence longer than this is garbage, not a key: it is dropped as far as it has come,
// and the rest of it as it comes, rather than kept and waited on.
constexpr std::size_t longestSequence = 32;

// One key taken from the front of the bytes: how many bytes it used and the codes it gives
// (none for a dropped one). `used` is 0 when the bytes end before the key does.
struct Step {
    std::size_t used = 0;
    // At most two: an extended key's.
    uint8_t codes[2] = {};
    std::size_t count = 0;
    // The bytes used began an overlong sequence whose rest is still to be skipped.
    bool overlong = false;
};

// What the bytes do not say themselves.
struct Context {
    // They begin with an Escape that was the last byte of its read.
    bool escapeEndedRead = false;
    // No more bytes will come: a key still unfinished is taken as it is, or dropped.
    bool atPause = false;
};

constexpr bool isParameterOrIntermediate(char c) {
    return c >= 0x20 && c <= 0x3F && c != '$';
}
constexpr bool isFinal(char c) {
    return c == '$' || (c >= 0x40 && c <= 0x7E);
}

// How much of the bytes is the rest of an overlong sequence, its final byte included; sets
// `ended` when the sequence ends within them. A control byte ends it too, and stays a key.
std::size_t restOfOverlong(std::string_view in, bool& ended) {
    std::size_t i = 0;
    while (i < in.size() && isParameterOrIntermediate(in[i])) ++i;
    ended = i < in.size();
    if (ended && isFinal(in[i])) ++i;
    return i;
}

Step extended(std::size_t used, uint8_t scanCode) {
    return {used, {key::extendedKey, scanCode}, 2};
}
Step dropped(std::size_t used) {
    return {used, {}, 0};
}
TASTO_KEY_PATH Step character(std::size_t used, uint8_t code) {
    return {used, {code}, 1};
}

template <typename Name>
struct Named {
    Name name;
    uint8_t code;
};

template <typename Name, std::size_t N>
std::optional<uint8_t> lookUp(const Named<Name> (&table)[N], Name name) {
    for (const Named<Name>& entry : table)
        if (entry.name == name) return entry.code;
    return std::nullopt;
}

// The keys named by the number of a `CSI n ~` sequence: the VT220 editing keypad and
// function keys, also sent by tmux, screen, rxvt (7 and 8) and the Linux console.
constexpr Named<int> tildeKeys[] = {
    {1, key::home},    {7, key::home},    {2, key::insert},   {3, key::del},     {4, key::end},
    {8, key::end},     {5, key::pageUp},  {6, key::pageDown}, {11, key::f1},     {12, key::f1 + 1},
    {13, key::f1 + 2}, {14, key::f1 + 3}, {15, key::f1 + 4},  {17, key::f1 + 5}, {18, key::f1 + 6},
    {19, key::f1 + 7}, {20, key::f1 + 8}, {21, key::f10},     {23, key::f11},    {24, key::f12},
};

// The keys named by the final letter of a CSI or SS3 sequence; modifiers held come in the
// parameters (`CSI 1;5A`).
constexpr Named<char> letterKeys[] = {
    {'A', key::up},     {'B', key::down},   {'C', key::right},   {'D', key::left},
    {'H', key::home},   {'F', key::end},    {'P', key::f1},      {'Q', key::f1 + 1},
    {'R', key::f1 + 2}, {'S', key::f1 + 3}, {'Z', key::backTab},
};

// rxvt names the modifiers of its editing keys by the final byte instead of `~`.
constexpr Named<char> rxvtFinals[] = {
    {'~', 0},
    {'$', key::shiftHeld},
    {'^', key::ctrlHeld},
    {'@', key::ctrlHeld | key::shiftHeld},
};

// rxvt's shifted (CSI) and control (SS3) arrows, which carry no parameters.
constexpr Named<char> rxvtArrows[] = {
    {'a', key::up},
    {'b', key::down},
    {'c', key::right},
    {'d', key::left},
};

// The application keypad (SS3) types what its keys show.
constexpr Named<char> keypadCodes[] = {
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'},        {'u', '5'},
    {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}, {'M', key::enter}, {'j', '*'},
    {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'},        {'X', '='},
};

int firstNumber(std::string_view parameters) {
    int number = 0;
    for (char c : parameters) {
        if (c < '0' || c > '9') break;
        number = number * 10 + (c - '0');
        if (number > 9999) break;
    }
    return number;
}

// The modifiers held, from xterm's modifier parameter (1 + the bits): the second parameter
// of a CSI sequence, the digits before an SS3 sequence's final.
unsigned modifiersOf(int parameter) {
    return parameter > 1 ? static_cast<unsigned>(parameter - 1) : 0;
}
int secondNumber(std::string_view parameters) {
    std::size_t semicolon = parameters.find(';');
    return semicolon == std::string_view::npos ? 0 : firstNumber(parameters.substr(semicolon + 1));
}

Step modifiedKey(std::size_t used, uint8_t plain, unsigned held) {
    return extended(used, key::withModifiers(plain, held));
}

// ESC [ parameters final, with the Linux console's ESC [ [ A to E for F1 to F5 and rxvt's
// $ ^ @ finals for shifted and control editing keys.
Step controlSequence(std::string_view in) {
    if (in.size() < 3) return {};
    if (in[2] == '[') {
        if (in.size() < 4) return {};
        if (in[3] >= 'A' && in[3] <= 'E')
            return extended(4, static_cast<uint8_t>(key::f1 + in[3] - 'A'));
        return dropped(4);
    }
    std::size_t i = 2;
    while (i < in.size() && in[i] >= 0x30 && in[i] <= 0x3F) ++i;
    while (i < in.size() && in[i] >= 0x20 && in[i] <= 0x2F && in[i] != '$') ++i;
    if (i >= longestSequence) return {i, {}, 0, true};
    if (i == in.size()) return {};
    char final = in[i];
    std::size_t used = i + 1;
    if (final == '$' || (final >= 0x40 && final <= 0x7E)) {
        std::string_view parameters = in.substr(2, i - 2);
        // A private marker (`CSI ?`, `CSI >`) starts a report, never a key.
        if (!parameters.empty() && parameters[0] >= 0x3C) return dropped(used);
        if (parameters.empty()) {
            if (auto k = lookUp(rxvtArrows, final)) return modifiedKey(used, *k, key::shiftHeld);
        }
        unsigned held = modifiersOf(secondNumber(parameters));
        if (auto rxvtHeld = lookUp(rxvtFinals, final)) {
            if (auto k = lookUp(tildeKeys, firstNumber(parameters)))
                return modifiedKey(used, *k, held | *rxvtHeld);
        } else if (auto k = lookUp(letterKeys, final)) {
            return modifiedKey(used, *k, held);
        }
        return dropped(used);
    }
    // A control byte inside a sequence: the sequence was cut off; the byte is a key of its
    // own.
    return dropped(i);
}

// ESC O final, with an optional modifier digit before the final (ESC O 2 P).
Step singleShift(std::string_view in) {
    std::size_t i = 2;
    while (i < in.size() && in[i] >= '0' && in[i] <= '9') ++i;
    if (i >= longestSequence) return {i, {}, 0, true};
    if (i == in.size()) return {};
    char final = in[i];
    unsigned held = modifiersOf(firstNumber(in.substr(2, i - 2)));
    if (auto k = lookUp(letterKeys, final)) return modifiedKey(i + 1, *k, held);
    if (auto k = lookUp(rxvtArrows, final); k && i == 2)
        return modifiedKey(i + 1, *k, key::ctrlHeld);
    if (auto code = lookUp(keypadCodes, final)) return character(i + 1, *code);
    if (final >= 0x40 && final <= 0x7E) return dropped(i + 1);
    return dropped(i);
}

TASTO_KEY_PATH Step controlByte(uint8_t byte) {
    switch (byte) {
        case 0:
            return dropped(1);  // Ctrl+Space would pose as the extended-key prefix
        case 8:
        case 127:
            return character(1, key::backspace);
        // Only CR is Enter, as Enter sends it in raw mode; LF, 10, is Ctrl+J.
        case 13:
            return character(1, key::enter);
        default:
            return character(1, byte);
    }
}

TASTO_KEY_PATH Step utf8Character(std::string_view in) {
    auto lead = static_cast<unsigned char>(in[0]);
    std::size_t length = (lead & 0xE0) == 0xC0   ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                         : (lead & 0xF8) == 0xF0 ? 4
                                                 : 0;
    if (length == 0) return dropped(1);
    for (std::size_t k = 1; k < length && k < in.size(); ++k)
        if ((static_cast<unsigned char>(in[k]) & 0xC0) != 0x80) return dropped(k);
    if (in.size() < length) return {};
    auto c = decodeUtf8(in.substr(0, length));
    if (!c) return dropped(length);
    if (auto code = unicodeToCp852(c->value)) return character(length, *code);
    return dropped(length);
}

// A key that does not start with Escape.
TASTO_KEY_PATH Step plainKey(std::string_view in) {
    auto first = static_cast<unsigned char>(in[0]);
    if (first < 0x20 || first == 0x7F) return controlByte(first);
    if (first < 0x80) return character(1, first);
    return utf8Character(in);
}

// An Escape that makes no chord: the start of a sequence, or the Escape key. When the pause
// comes after a sequence's opener alone, the two were Alt and the opener's key if they came
// in one read, else the Escape key and a key typed after it.
Step sequenceOrEscape(std::string_view in, Context context) {
    if (in.size() < 2) return context.atPause ? character(1, key::escape) : Step{};
    if (in[1] != '[' && in[1] != 'O') return character(1, key::escape);
    Step step = in[1] == '[' ? controlSequence(in) : singleShift(in);
    if (step.used > 0 || !context.atPause) return step;
    if (in.size() > 2) return dropped(in.size());  // half a sequence
    return context.escapeEndedRead ? character(1, key::escape)
                                   : extended(2, key::altScanCode(in[1]));
}

// Alt held with the key the bytes begin with, after the Escape that announced it.
Step altChord(std::string_view in, bool atPause) {
    if (in[0] == escapeByte) {
        // Alt with a key that sends a sequence (rxvt's Alt+arrow) is that key with Alt;
        // Escape twice is the Escape key twice.
        Step inner = sequenceOrEscape(in, {.escapeEndedRead = true, .atPause = atPause});
        if (inner.used == 0) return {};
        if (inner.used == 1) return character(1, key::escape);
        if (inner.count == 0) return {1 + inner.used, {}, 0, inner.overlong};
        if (inner.count == 2) return modifiedKey(1 + inner.used, inner.codes[1], key::altHeld);
        return extended(1 + inner.used, key::otherAltChord);
    }
    Step inner = plainKey(in);
    if (inner.used == 0) return {};
    // Alt with bytes that are no key (Ctrl+Space, broken UTF-8) is no key either.
    if (inner.count == 0) return dropped(1 + inner.used);
    return extended(1 + inner.used, key::altScanCode(in[0]));
}

TASTO_KEY_PATH Step nextKey(std::string_view in, Context context) {
    if (in[0] != escapeByte) return plainKey(in);
    bool chord = in.size() >= 2 && in[1] != '[' && in[1] != 'O' && !context.escapeEndedRead;
    return chord ? altChord(in.substr(1), context.atPause) : sequenceOrEscape(in, context);
}

}  // namespace

TASTO_KEY_PATH void KeyDecoder::feed(std::string_view bytes, std::vector<uint8_t>& codes) {
    if (bytes.empty()) return;
    if (kept_.empty()) {
        // Most reads are whole keys with nothing kept from before: they are decoded where
        // they are, and only what waits for more bytes is kept.
        std::size_t used = decode(bytes, codes, false);
        if (used < bytes.size()) kept_.assign(bytes.substr(used));
    } else {
        kept_ += bytes;
        kept_.erase(0, decode(kept_, codes, false));
    }
    // An Escape at the end of a read always waits: for a sequence, or for the pause.
    if (bytes.back() == escapeByte) escapeEndingRead_ = kept_.size() - 1;
}

void KeyDecoder::finish(std::vector<uint8_t>& codes) {
    decode(kept_, codes, true);
    kept_.clear();
    escapeEndingRead_ = std::string::npos;
    skippingOverlong_ = false;
}

TASTO_KEY_PATH std::size_t KeyDecoder::decode(std::string_view input, std::vector<uint8_t>& codes,
                                              bool atPause) {
    std::string_view rest = input;
    while (!rest.empty()) {
        if (skippingOverlong_) {
            bool ended = false;
            rest.remove_prefix(restOfOverlong(rest, ended));
            skippingOverlong_ = !ended;
            continue;
        }
        std::size_t at = input.size() - rest.size();
        Step step = nextKey(rest, {.escapeEndedRead = at == escapeEndingRead_, .atPause = atPause});
        if (step.used == 0) break;
        for (std::size_t i = 0; i < step.count; ++i) codes.push_back(step.codes[i]);
        rest.remove_prefix(step.used);
        skippingOverlong_ = step.overlong;
    }
    std::size_t used = input.size() - rest.size();
    escapeEndingRead_ = escapeEndingRead_ != std::string::npos && escapeEndingRead_ >= used
                            ? escapeEndingRead_ - used
                            : std::string::npos;
    return used;
}

}  // namespace tasto
