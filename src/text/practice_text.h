#pragma once
// A practice text: the file the user names at the text practice, found, tested and cut
// into lines of exactly 59 characters that the exercise can ask for.

#include <array>
#include <cstdint>
#include <string_view>

#include "dos/char_set.h"
#include "dos/cp852.h"

namespace tasto {

inline constexpr int practiceLineLength = 59;
inline constexpr int practiceLineCapacity = 300;
// 300 × 59: a file within the limit never needs more lines than a text holds.
inline constexpr long practiceFileLimit = 17'700;

struct PracticeText {
    // As the user typed it; every message and the exercise's header show this form.
    Text typedName;
    // Line n is lines[n - 1]. Lines 1 to lineCount hold exactly 59 characters; entries
    // that received nothing are empty.
    std::array<Text, practiceLineCapacity> lines;
    int16_t lineCount = 0;
};

// What a file gives to the lines: the four character classes and the blank.
CharSet practiceCharacters();

// The file's bytes as CP852 codes. Most text files today are UTF-8, older ones CP852, and
// many a file reads either way: the reading that gives the exercises more characters to
// practise wins. Read as UTF-8, a character CP852 lacks and a byte of no UTF-8 character
// each become a code no line takes; read as CP852, the bytes are the codes. Where both
// give as much, a file that is UTF-8 throughout is taken as UTF-8.
Text practiceCodes(std::string_view fileBytes);

// Cuts the codes into lines by count alone, keeping only members of practiceCharacters.
// Only complete lines after which more of the file follows are practised. `codes` holds
// at most practiceFileLimit codes.
void cutPracticeLines(TextView codes, PracticeText& text);

// The introduction screen, the name, the search and the reading. A missing, protected,
// oversized or too short file is refused with a message that waits for Enter; then the
// result is false and the caller goes back to the main menu.
bool loadPracticeText(PracticeText& text);

}  // namespace tasto
