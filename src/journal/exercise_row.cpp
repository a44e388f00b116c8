#include "journal/exercise_row.h"

#include <string_view>

#include "journal/character_stats_codec.h"
#include "journal/exercise_kinds.h"

namespace tasto {

namespace {

constexpr std::string_view insertExercise =
    "INSERT INTO exercises (finished_utc, finished_local, kind, detail, keys, errors, "
    "duration_s, keys_per_minute, words_per_minute, rating, characters) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The screens' texts end their ratings with blanks that only clear the row.
std::string shownText(const Text& cp852) {
    std::string utf8 = cp852ToUtf8(cp852);
    utf8.erase(utf8.find_last_not_of(' ') + 1);
    return utf8;
}

}  // namespace

ExerciseInsert::ExerciseInsert(Database& journal) : insert_(journal.prepare(insertExercise)) {}

void ExerciseInsert::add(const ExerciseRecord& exercise, const JournalTimes& finished) {
    std::vector<uint8_t> characters = encodeCharacters(exercise.characters);
    insert_.reset();
    insert_.bind(1, finished.utc);
    insert_.bind(2, finished.local);
    insert_.bind(3, kindName(exercise.kind).stored);
    insert_.bind(4, cp852ToUtf8(exercise.detail));
    insert_.bind(5, exercise.keys);
    if (exercise.errors)
        insert_.bind(6, *exercise.errors);
    else
        insert_.bind(6, std::nullopt);
    insert_.bind(7, exercise.durationSeconds);
    insert_.bind(8, exercise.keysPerMinute);
    insert_.bind(9, exercise.wordsPerMinute);
    if (exercise.rating.empty())
        insert_.bind(10, std::nullopt);
    else
        insert_.bind(10, shownText(exercise.rating));
    insert_.bindBlob(11, characters);
    insert_.step();
}

}  // namespace tasto
