// Whatever file the user names, up to the largest the program accepts and past it: its
// bytes become the codes of its UTF-8 or its CP852 reading, whichever gives more to
// practise, and the codes become lines of exactly 59 characters the exercise can ask for,
// as many as the file completes and follows.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/character_classes.h"
#include "fuzz_check.h"
#include "text/practice_text.h"

namespace tasto {
namespace {

// The length of the well-formed UTF-8 character at the front of `in`, 0 when none is: the
// table of well-formed sequences written out anew, to judge the decoder by.
std::size_t wellFormedLength(std::string_view in) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(in[k]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (in.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    return length;
}

char32_t valueOf(std::string_view character) {
    auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) return lead;
    char32_t value = lead & (0x7F >> character.size());
    for (std::size_t k = 1; k < character.size(); ++k)
        value = (value << 6) | (static_cast<unsigned char>(character[k]) & 0x3F);
    return value;
}

// The code showing the character's glyph, its own code below the blank, and 0, which no
// line takes, for a character the code page lacks.
char expectedCode(char32_t value) {
    if (value < 32) return static_cast<char>(value);
    for (int code = 32; code < 256; ++code)
        if (cp852ToUnicode[code] == value) return static_cast<char>(code);
    return 0;
}

std::size_t practised(std::string_view codes) {
    const CharSet members = practiceCharacters();
    return static_cast<std::size_t>(std::count_if(codes.begin(), codes.end(), [&](char code) {
        return members.contains(static_cast<uint8_t>(code));
    }));
}

// Read as UTF-8, each character is its code and each byte of no character a 0; read as
// CP852, the bytes are the codes. The reading with more practised characters wins, and on
// a tie a file of well-formed UTF-8 with a character past ASCII is UTF-8.
void checkCodes(std::string_view bytes, const Text& codes) {
    Text utf8;
    bool wellFormed = true, multiByte = false;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = wellFormedLength(bytes.substr(at));
        if (length == 0) {
            wellFormed = false;
            utf8 += '\0';
            ++at;
            continue;
        }
        multiByte = multiByte || length > 1;
        utf8 += expectedCode(valueOf(bytes.substr(at, length)));
        at += length;
    }
    std::size_t fromUtf8 = practised(utf8.codes()), fromCp852 = practised(bytes);
    bool utf8Wins = fromUtf8 > fromCp852 || (fromUtf8 == fromCp852 && wellFormed && multiByte);
    fuzzCheck(codes == (utf8Wins ? utf8 : Text(TextView::fromCodes(bytes))),
              "the reading that gives more to practise is taken");
}

// Line k is the k-th run of 59 of the file's members, and it is practised when the file goes
// on after its last character, the text's 300 lines allowing.
void checkLines(std::string_view codes, const PracticeText& text) {
    const CharSet members = practiceCharacters();
    Text taken;
    int followedLines = 0;
    for (std::size_t at = 0; at < codes.size(); ++at) {
        auto code = static_cast<uint8_t>(codes[at]);
        if (!members.contains(code)) continue;
        fuzzCheck(code >= 32 && code != 127, "no control code reaches a line");
        taken += codes[at];
        if (taken.size() % practiceLineLength == 0 && at + 1 < codes.size()) ++followedLines;
    }
    fuzzCheck(text.lineCount == std::min(followedLines, practiceLineCapacity - 1),
              "the complete lines that more of the file follows are practised");
    for (std::size_t n = 0; n < text.lines.size(); ++n) {
        std::size_t start = std::min(taken.size(), n * practiceLineLength);
        fuzzCheck(text.lines[n] == taken.substr(start, practiceLineLength),
                  "each line holds the next 59 members of the file");
    }
    for (int n = 0; n < text.lineCount; ++n)
        fuzzCheck(text.lines[n].size() == practiceLineLength, "a practised line has 59 characters");
}

}  // namespace
}  // namespace tasto

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tasto;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    Text codes = practiceCodes(bytes);
    checkCodes(bytes, codes);

    // One text for every input, so that lines the last file left behind would show.
    static PracticeText text;
    cutPracticeLines(codes, text);
    checkLines(codes.codes(), text);
    return 0;
}
