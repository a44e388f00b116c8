#include "lessons/lesson_table.h"

namespace tasto {

namespace {

struct LessonRow {
    std::string_view name;
    std::array<std::string_view, phrasesPerLesson> phraseLetters;
};

// Lesson 0 keeps to the home row; each later lesson brings in further letters.
constexpr std::array<LessonRow, 6> lessonRows = {{
    {"0.", {"fjk"_cp, "fjkl"_cp, "dfjk"_cp, "adjl"_cp, "adfjkl"_cp}},
    {"1.", {"aklsč"_cp, "aghlč"_cp, "adgij"_cp, "ghisč"_cp, "adfghijks"_cp}},
    {"2.", {"adef"_cp, "ajku"_cp, "adefr"_cp, "aijou"_cp, "efjoru"_cp}},
    {"3.", {"afrt"_cp, "ajuz"_cp, "hnrtz"_cp, "ajkmn"_cp, "agmntuz"_cp}},
    {"4.", {"acfrt"_cp, "afmnv"_cp, "cfrtv"_cp, "abfv"_cp, "bcnv"_cp}},
    {"5.", {"fswx"_cp, "ajqy"_cp, "jklpč"_cp, "alpqč"_cp, "fpqwxy"_cp}},
}};

LessonTable buildLessonTable() {
    LessonTable table;
    for (std::size_t lesson = 0; lesson < table.size(); ++lesson) {
        table[lesson].name = lessonRows[lesson].name;
        for (std::size_t phrase = 0; phrase < phrasesPerLesson; ++phrase)
            table[lesson].phrases[phrase] = CharSet::of(lessonRows[lesson].phraseLetters[phrase]);
    }
    return table;
}

}  // namespace

const LessonTable lessonTable = buildLessonTable();

PhraseSets phraseSets;

}  // namespace tasto
