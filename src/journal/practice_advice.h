#pragma once
// What to practise next: the weakest characters (weakestCharacters: missed, or clearly
// slower than usual; the most often missed first) that the own letters drill takes
// (menu O), written as they are typed into it; the blank apart, since that drill leaves it
// out; and the prepared texts that hold most of them.

#include <cstddef>
#include <string>
#include <vector>

#include "journal/stats_summary.h"

namespace tasto {

inline constexpr std::size_t ownLettersAdvised = 8;
inline constexpr std::size_t textsAdvised = 3;

struct TextAdvice {
    std::string name;  // as the text practice takes it: ta017.txt
    // How many of the characters advised it holds, and what share of the characters it
    // practises are among them.
    std::size_t held;
    double share;
};

struct PracticeAdvice {
    // The weakest first, in UTF-8.
    std::string ownLetters;
    std::size_t letterCount = 0;
    bool blankWeak = false;
    std::vector<TextAdvice> texts;

    bool empty() const { return letterCount == 0 && !blankWeak; }
};

// `textsDirectory` holds the prepared texts as they are shipped, in CP852; empty, or a
// directory without them, advises no text.
PracticeAdvice practiceAdvice(const JournalSummary& summary, const std::string& textsDirectory);

}  // namespace tasto
