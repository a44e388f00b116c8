#pragma once
// The six built-in lessons, each a name and five phrases of lowercase letters.

#include <array>
#include <string_view>

#include "dos/char_set.h"

namespace tasto {

inline constexpr int phrasesPerLesson = 5;
using PhraseSets = std::array<CharSet, phrasesPerLesson>;

struct Lesson {
    // "0." to "5."
    TextView name;
    PhraseSets phrases;
};

namespace detail {

constexpr Lesson lesson(TextView name,
                        const std::array<TextView, phrasesPerLesson>& phraseLetters) {
    Lesson made{name, {}};
    for (std::size_t phrase = 0; phrase < phraseLetters.size(); ++phrase)
        made.phrases[phrase] = CharSet::of(phraseLetters[phrase]);
    return made;
}

}  // namespace detail

// Lesson 0 keeps to the home row; each later lesson brings in further letters. Lesson n
// is named "n." and stands at index n, the digit the main menu opens it with.
inline constexpr auto lessonTable = std::to_array<Lesson>({
    detail::lesson("0."_cp, {"fjk"_cp, "fjkl"_cp, "dfjk"_cp, "adjl"_cp, "adfjkl"_cp}),
    detail::lesson("1."_cp, {"aklsč"_cp, "aghlč"_cp, "adgij"_cp, "ghisč"_cp, "adfghijks"_cp}),
    detail::lesson("2."_cp, {"adef"_cp, "ajku"_cp, "adefr"_cp, "aijou"_cp, "efjoru"_cp}),
    detail::lesson("3."_cp, {"afrt"_cp, "ajuz"_cp, "hnrtz"_cp, "ajkmn"_cp, "agmntuz"_cp}),
    detail::lesson("4."_cp, {"acfrt"_cp, "afmnv"_cp, "cfrtv"_cp, "abfv"_cp, "bcnv"_cp}),
    detail::lesson("5."_cp, {"fswx"_cp, "ajqy"_cp, "jklpč"_cp, "alpqč"_cp, "fpqwxy"_cp}),
});

static_assert(lessonTable.size() <= 10, "a lesson is opened by one digit key");
static_assert(
    [] {
        for (std::size_t n = 0; n < lessonTable.size(); ++n) {
            TextView name = lessonTable[n].name;
            if (name.size() != 2 || name[0] != static_cast<char>('0' + n) || name[1] != '.')
                return false;
        }
        return true;
    }(),
    "lesson n is named \"n.\"");

}  // namespace tasto
