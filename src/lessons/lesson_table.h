#pragma once
// The six built-in lessons, each a name and five phrases of lowercase letters, and the
// phrases of the lesson chosen last.

#include <array>
#include <string_view>

#include "drill/char_set.h"

namespace tasto {

inline constexpr int phrasesPerLesson = 5;
using PhraseSets = std::array<CharSet, phrasesPerLesson>;

struct Lesson {
    // "0." to "5."
    std::string_view name;
    PhraseSets phrases;
};

using LessonTable = std::array<Lesson, 6>;

// Fixed in the program and never changed.
extern const LessonTable lessonTable;

// The main menu copies a lesson's phrases here each time the lesson is chosen; nothing
// reads them before the first choice.
extern PhraseSets phraseSets;

}  // namespace tasto
