#include "journal/journal_reader.h"

namespace tasto {

namespace {

std::string selection(const ExerciseFilter& filter) {
    std::string sql =
        "SELECT id, finished_utc, finished_local, kind, detail, keys, errors, duration_s, "
        "keys_per_minute, words_per_minute, rating, characters FROM exercises WHERE 1";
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
    Statement rows = journal.prepare(selection(filter));
    if (filter.since) rows.bind(1, *filter.since);
    StoredCharacters characters;
    while (rows.step()) {
        int64_t id = rows.integer(0);
        auto kind = kindNamed(rows.text(3));
        if (!kind) damagedRow(id, "has a kind this program does not know");
        if (!decodeCharacters(rows.blob(11), characters))
            damagedRow(id, "has per-character figures this program cannot read");
        std::optional<std::string_view> rating;
        if (!rows.isNull(10)) rating = rows.text(10);
        visit({id, rows.text(1), rows.text(2), kind->kind, rows.text(4), rows.integer(5),
               optionalInteger(rows, 6), rows.integer(7), rows.integer(8), rows.integer(9), rating,
               characters});
    }
}

}  // namespace tasto
