#pragma once
// Reading the exercises of a journal back, one at a time and in the order they were
// recorded, narrowed by date and kind as `tasto stats` asks. That is the order they
// finished in, but for exercises merged from another journal, which come after the
// journal's own: a reader after the latest compares when they finished. A journal of
// version 1 is read as it is, never migrated: its rows come with what they lack marked so.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "journal/character_stats_codec.h"
#include "journal/exercise_kinds.h"
#include "journal/pair_stats_codec.h"
#include "journal/sqlite_database.h"

namespace tasto {

struct ExerciseFilter {
    // YYYY-MM-DD: exercises of that local day and later.
    std::optional<std::string> since;
    std::optional<ExerciseFamily> family;
};

// One row as read; the views live until the next row is read.
struct JournalExercise {
    int64_t id;
    // Stays with the exercise through copies and merges (exercise_identity.h).
    std::string_view identity;
    // The journal's version it was recorded in: 1 for one recorded before version 2,
    // which has no keystrokes and no pairs and whose characters are in the first form.
    int64_t recordedVersion;
    std::string_view finishedUtc;
    std::string_view finishedLocal;
    ExerciseKind kind;
    std::string_view detail;
    // The count the rates use: a drill is always 35, a text its positions + 1, a speed
    // test counts its Enter.
    int64_t keys;
    // The keys typed, an extended key one; none before version 2.
    std::optional<int64_t> keystrokes;
    std::optional<int64_t> errors;
    int64_t durationSeconds;
    int64_t keysPerMinute;
    int64_t wordsPerMinute;
    std::optional<std::string_view> rating;
    const StoredCharacters& characters;
    // Every pair of consecutive characters; none before version 2, and none for a reader
    // that has them checked only (PairsRead).
    std::optional<std::span<const StoredPair>> pairs;

    // The local day, YYYY-MM-DD.
    std::string_view day() const { return finishedLocal.substr(0, 10); }
};

// A row this program cannot have written: a kind it does not know, per-character figures
// it cannot decode, a figure that is not a number.
struct SkippedRow {
    int64_t id;
    std::string why;
};

// Whether a reader uses the pairs of the exercises. Decoding them is a good part of the
// time a long journal takes to read, so one that shows none has them only checked: it
// leaves out the same rows as every other reader, and sees no pairs.
enum class PairsRead { decoded, checkedOnly };

// Calls `visit` for every exercise the filter lets through, and `skipped`, where given, for
// every row it leaves out because it cannot be read: one such row takes nothing from the
// others.
void forEachExercise(Database& journal, const ExerciseFilter& filter, PairsRead pairs,
                     const std::function<void(const JournalExercise&)>& visit,
                     const std::function<void(const SkippedRow&)>& skipped = {});

// The same for the exercises of these rows only, in the order they finished (those that
// finished at the same second in the order they were recorded), their pairs checked only.
void forEachExerciseOf(Database& journal, const ExerciseFilter& filter,
                       std::span<const int64_t> ids,
                       const std::function<void(const JournalExercise&)>& visit);

}  // namespace tasto
