#include "journal/exercise_row.h"

#include <string>
#include <string_view>

#include "journal/character_stats_codec.h"
#include "journal/exercise_identity.h"
#include "journal/exercise_kinds.h"
#include "journal/journal_schema.h"
#include "journal/pair_stats_codec.h"

namespace tasto {

namespace {

// The exercise is of the version the journal is in now.
std::string insertExercise() {
    return "INSERT INTO exercises (recorded_version, identity, finished_utc, finished_local, "
           "kind, detail, keys, keystrokes, errors, duration_s, keys_per_minute, "
           "words_per_minute, rating, characters, pairs) VALUES (" +
           std::to_string(journalSchema().version) + ", ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
}

// The screens' texts end their ratings with blanks that only clear the row.
std::string shownText(const Text& cp852) {
    std::string utf8 = cp852ToUtf8(cp852);
    utf8.erase(utf8.find_last_not_of(' ') + 1);
    return utf8;
}

}  // namespace

ExerciseInsert::ExerciseInsert(Database& journal) : insert_(journal.prepare(insertExercise())) {}

void ExerciseInsert::add(const ExerciseRecord& exercise, const JournalTimes& finished) {
    insert_.reset();
    insert_.bind(1, newExerciseIdentity());
    insert_.bind(2, finished.utc);
    insert_.bind(3, finished.local);
    insert_.bind(4, kindName(exercise.kind).stored);
    insert_.bind(5, cp852ToUtf8(exercise.detail));
    insert_.bind(6, exercise.keys);
    insert_.bind(7, exercise.keystrokes);
    if (exercise.errors)
        insert_.bind(8, *exercise.errors);
    else
        insert_.bind(8, std::nullopt);
    insert_.bind(9, exercise.durationSeconds);
    insert_.bind(10, exercise.keysPerMinute);
    insert_.bind(11, exercise.wordsPerMinute);
    if (exercise.rating.empty())
        insert_.bind(12, std::nullopt);
    else
        insert_.bind(12, shownText(exercise.rating));
    insert_.bindBlob(13, encodeCharacters(exercise.characters));
    insert_.bindBlob(14, encodePairs(exercise.pairs));
    insert_.step();
}

std::string selectExerciseRows(Database& journal) {
    const std::string columns =
        "SELECT id, identity, recorded_version, finished_utc, finished_local, kind, detail, "
        "keys, keystrokes, errors, duration_s, keys_per_minute, words_per_minute, rating, "
        "characters, pairs FROM ";
    if (journal.queryInteger("PRAGMA user_version") >= 2) return columns + "exercises";
    defineIdentityFunction(journal);
    return columns + "(SELECT id, identity, 1 AS recorded_version, finished_utc, " +
           "finished_local, kind, detail, keys, NULL AS keystrokes, errors, duration_s, " +
           "keys_per_minute, words_per_minute, rating, characters, NULL AS pairs FROM (" +
           std::string(version1RowsWithIdentity()) + "))";
}

}  // namespace tasto
