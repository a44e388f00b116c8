#include "journal/journal_reader.h"

#include <vector>

#include "i18n/messages.h"
#include "journal/exercise_row.h"

namespace tasto {

namespace {

namespace column = exerciseColumn;

std::string selection(Database& journal, const ExerciseFilter& filter) {
    std::string sql = selectExerciseRows(journal) + " WHERE 1";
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
    return sql;
}

std::optional<int64_t> optionalInteger(const Statement& row, int column) {
    if (row.isNull(column)) return std::nullopt;
    return row.integer(column);
}

// Why a row cannot be read, or nothing when it can. `characters` gets its figures, and
// `pairs` its pairs where they are decoded.
std::optional<std::string> unreadable(const Statement& row, PairsRead pairsRead,
                                      StoredCharacters& characters,
                                      std::vector<StoredPair>& pairs) {
    if (!kindNamed(row.text(column::kind)))
        return std::string(trLater("has a kind this program does not know"));
    for (int figure : {column::keys, column::durationSeconds, column::keysPerMinute,
                       column::wordsPerMinute, column::recordedVersion})
        if (!row.isInteger(figure))
            return std::string(trLater("has a figure that is not a whole number"));
    for (int figure : {column::errors, column::keystrokes})
        if (!row.isNull(figure) && !row.isInteger(figure))
            return std::string(trLater("has a figure that is not a whole number"));
    CharacterForm form =
        row.integer(column::recordedVersion) < 2 ? CharacterForm::first : CharacterForm::second;
    if (!decodeCharacters(row.blob(column::characters), form, characters))
        return std::string(trLater("has per-character figures this program cannot read"));
    if (!row.isNull(column::pairs)) {
        std::span<const uint8_t> blob = row.blob(column::pairs);
        if (pairsRead == PairsRead::decoded ? !decodePairs(blob, pairs) : !pairsReadable(blob))
            return std::string(trLater("has figures of pairs this program cannot read"));
    }
    return std::nullopt;
}

// Every row the filter lets through in the order they were recorded, or those of `ids` in
// the order they finished.
void visitRows(Database& journal, const ExerciseFilter& filter,
               std::optional<std::span<const int64_t>> ids, PairsRead pairsRead,
               const std::function<void(const JournalExercise&)>& visit,
               const std::function<void(const SkippedRow&)>& skipped) {
    std::string sql = selection(journal, filter);
    if (ids) {
        sql += " AND id IN (";
        for (std::size_t i = 0; i < ids->size(); ++i)
            sql += (i ? ", " : "") + std::to_string((*ids)[i]);
        sql += ") ORDER BY finished_utc, id";
    } else {
        sql += " ORDER BY id";
    }
    Statement rows = journal.prepare(sql);
    if (filter.since) rows.bind(1, *filter.since);
    StoredCharacters storedCharacters;
    std::vector<StoredPair> storedPairs;
    while (rows.step()) {
        int64_t rowId = rows.integer(column::id);
        if (std::optional<std::string> why =
                unreadable(rows, pairsRead, storedCharacters, storedPairs)) {
            if (skipped) skipped({rowId, *why});
            continue;
        }
        std::optional<std::span<const StoredPair>> pairsOfRow;
        if (pairsRead == PairsRead::decoded && !rows.isNull(column::pairs))
            pairsOfRow = storedPairs;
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

}  // namespace

void forEachExercise(Database& journal, const ExerciseFilter& filter, PairsRead pairs,
                     const std::function<void(const JournalExercise&)>& visit,
                     const std::function<void(const SkippedRow&)>& skipped) {
    visitRows(journal, filter, std::nullopt, pairs, visit, skipped);
}

void forEachExerciseOf(Database& journal, const ExerciseFilter& filter,
                       std::span<const int64_t> ids,
                       const std::function<void(const JournalExercise&)>& visit) {
    visitRows(journal, filter, ids, PairsRead::checkedOnly, visit, {});
}

}  // namespace tasto
