#include "journal/journal_reader.h"

#include <vector>

#include "journal/exercise_identity.h"

namespace tasto {

namespace {

// The columns read, in this order, from a journal of either version.
namespace column {
enum : int {
    id,
    identity,
    recordedVersion,
    finishedUtc,
    finishedLocal,
    kind,
    detail,
    keys,
    keystrokes,
    errors,
    durationSeconds,
    keysPerMinute,
    wordsPerMinute,
    rating,
    characters,
    pairs,
};
}  // namespace column

constexpr std::string_view columnsOfVersion2 =
    "SELECT id, identity, recorded_version, finished_utc, finished_local, kind, detail, keys, "
    "keystrokes, errors, duration_s, keys_per_minute, words_per_minute, rating, characters, "
    "pairs FROM exercises";

std::string rowsOfVersion1() {
    return "SELECT id, identity, 1, finished_utc, finished_local, kind, detail, keys, NULL, "
           "errors, duration_s, keys_per_minute, words_per_minute, rating, characters, NULL "
           "FROM (" +
           std::string(version1RowsWithIdentity()) + ")";
}

std::string selection(int64_t version, const ExerciseFilter& filter) {
    std::string sql = version < 2 ? rowsOfVersion1() : std::string(columnsOfVersion2);
    sql += " WHERE 1";
    if (filter.since) sql += " AND substr(finished_local, 1, 10) >= :since";
    if (filter.family) {
        sql += " AND kind IN (";
        const char* separator = "";
        for (const ExerciseKindName& name : exerciseKindNames) {
            if (name.family != *filter.family) continue;
            sql += separator + ("'" + std::string(name.stored) + "'");
            separator = ", ";
        }
        sql += ")";
    }
    return sql + " ORDER BY id";
}

std::optional<int64_t> optionalInteger(const Statement& row, int column) {
    if (row.isNull(column)) return std::nullopt;
    return row.integer(column);
}

// Why a row cannot be read, or nothing when it can. `characters` and `pairs` get its
// figures.
std::optional<std::string> unreadable(const Statement& row, StoredCharacters& characters,
                                      std::vector<StoredPair>& pairs) {
    if (!kindNamed(row.text(column::kind))) return "has a kind this program does not know";
    for (int figure : {column::keys, column::durationSeconds, column::keysPerMinute,
                       column::wordsPerMinute, column::recordedVersion})
        if (!row.isInteger(figure)) return "has a figure that is not a whole number";
    for (int figure : {column::errors, column::keystrokes})
        if (!row.isNull(figure) && !row.isInteger(figure))
            return "has a figure that is not a whole number";
    CharacterForm form =
        row.integer(column::recordedVersion) < 2 ? CharacterForm::first : CharacterForm::second;
    if (!decodeCharacters(row.blob(column::characters), form, characters))
        return "has per-character figures this program cannot read";
    if (!row.isNull(column::pairs) && !decodePairs(row.blob(column::pairs), pairs))
        return "has figures of pairs this program cannot read";
    return std::nullopt;
}

}  // namespace

void forEachExercise(Database& journal, const ExerciseFilter& filter,
                     const std::function<void(const JournalExercise&)>& visit,
                     const std::function<void(const SkippedRow&)>& skipped) {
    int64_t version = journal.queryInteger("PRAGMA user_version");
    if (version < 2) defineIdentityFunction(journal);
    Statement rows = journal.prepare(selection(version, filter));
    if (filter.since) rows.bind(1, *filter.since);
    StoredCharacters storedCharacters;
    std::vector<StoredPair> storedPairs;
    while (rows.step()) {
        int64_t rowId = rows.integer(column::id);
        if (std::optional<std::string> why = unreadable(rows, storedCharacters, storedPairs)) {
            if (skipped) skipped({rowId, *why});
            continue;
        }
        std::optional<std::span<const StoredPair>> pairsOfRow;
        if (!rows.isNull(column::pairs)) pairsOfRow = storedPairs;
        std::optional<std::string_view> ratingOfRow;
        if (!rows.isNull(column::rating)) ratingOfRow = rows.text(column::rating);
        visit({rowId, rows.text(column::identity), rows.integer(column::recordedVersion),
               rows.text(column::finishedUtc), rows.text(column::finishedLocal),
               kindNamed(rows.text(column::kind))->kind, rows.text(column::detail),
               rows.integer(column::keys), optionalInteger(rows, column::keystrokes),
               optionalInteger(rows, column::errors), rows.integer(column::durationSeconds),
               rows.integer(column::keysPerMinute), rows.integer(column::wordsPerMinute),
               ratingOfRow, storedCharacters, pairsOfRow});
    }
}

}  // namespace tasto
