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

[[noreturn]] void damagedRow(int64_t id, const std::string& what) {
    throw JournalError{JournalFault::damaged, "exercise " + std::to_string(id) + " " + what};
}

std::optional<int64_t> optionalInteger(const Statement& row, int column) {
    if (row.isNull(column)) return std::nullopt;
    return row.integer(column);
}

}  // namespace

void forEachExercise(Database& journal, const ExerciseFilter& filter,
                     const std::function<void(const JournalExercise&)>& visit) {
    int64_t version = journal.queryInteger("PRAGMA user_version");
    if (version < 2) defineIdentityFunction(journal);
    Statement rows = journal.prepare(selection(version, filter));
    if (filter.since) rows.bind(1, *filter.since);
    StoredCharacters storedCharacters;
    std::vector<StoredPair> storedPairs;
    while (rows.step()) {
        int64_t rowId = rows.integer(column::id);
        auto kindOfRow = kindNamed(rows.text(column::kind));
        if (!kindOfRow) damagedRow(rowId, "has a kind this program does not know");
        int64_t recorded = rows.integer(column::recordedVersion);
        CharacterForm form = recorded < 2 ? CharacterForm::first : CharacterForm::second;
        if (!decodeCharacters(rows.blob(column::characters), form, storedCharacters))
            damagedRow(rowId, "has per-character figures this program cannot read");
        std::optional<std::span<const StoredPair>> pairsOfRow;
        if (!rows.isNull(column::pairs)) {
            if (!decodePairs(rows.blob(column::pairs), storedPairs))
                damagedRow(rowId, "has figures of pairs this program cannot read");
            pairsOfRow = storedPairs;
        }
        std::optional<std::string_view> ratingOfRow;
        if (!rows.isNull(column::rating)) ratingOfRow = rows.text(column::rating);
        visit({rowId, rows.text(column::identity), recorded, rows.text(column::finishedUtc),
               rows.text(column::finishedLocal), kindOfRow->kind, rows.text(column::detail),
               rows.integer(column::keys), optionalInteger(rows, column::keystrokes),
               optionalInteger(rows, column::errors), rows.integer(column::durationSeconds),
               rows.integer(column::keysPerMinute), rows.integer(column::wordsPerMinute),
               ratingOfRow, storedCharacters, pairsOfRow});
    }
}

}  // namespace tasto
