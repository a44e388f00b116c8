#include "journal/journal_merge.h"

#include <iterator>
#include <string>
#include <vector>

#include "i18n/messages.h"
#include "journal/character_stats_codec.h"
#include "journal/exercise_kinds.h"
#include "journal/exercise_row.h"
#include "journal/journal_database.h"
#include "journal/pair_stats_codec.h"

namespace tasto {

namespace {

namespace column = exerciseColumn;

// Every field of a row in the type this program writes it with, so that a crafted file
// brings no text where a count belongs.
constexpr std::string_view misTyped =
    "typeof(identity) != 'text' OR typeof(recorded_version) != 'integer' OR "
    "typeof(finished_utc) != 'text' OR typeof(finished_local) != 'text' OR "
    "typeof(kind) != 'text' OR typeof(detail) != 'text' OR typeof(keys) != 'integer' OR "
    "typeof(keystrokes) NOT IN ('integer', 'null') OR typeof(errors) NOT IN ('integer', 'null') "
    "OR typeof(duration_s) != 'integer' OR typeof(keys_per_minute) != 'integer' OR "
    "typeof(words_per_minute) != 'integer' OR typeof(rating) NOT IN ('text', 'null') OR "
    "typeof(characters) != 'blob' OR typeof(pairs) NOT IN ('blob', 'null')";

constexpr std::string_view insertMerged =
    "INSERT INTO exercises (identity, recorded_version, finished_utc, finished_local, kind, "
    "detail, keys, keystrokes, errors, duration_s, keys_per_minute, words_per_minute, rating, "
    "characters, pairs) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
    "ON CONFLICT (identity) DO NOTHING";

[[noreturn]] void refuse(const std::string& what) {
    throw JournalError{JournalFault::damaged, what};
}

// `what` is the catalogue's.
[[noreturn]] void refuseRow(int64_t id, std::string_view what) {
    refuse(fill(tr("exercise {1} {2}"), {std::to_string(id), tr(what)}));
}

// A row this program could have written: a kind it knows, a version it knows, and blobs
// of the form that version writes.
void checkRow(const Statement& row, int64_t newestVersion, StoredCharacters& characters,
              std::vector<StoredPair>& pairs) {
    int64_t id = row.integer(column::id);
    if (!kindNamed(row.text(column::kind)))
        refuseRow(id, trLater("has a kind this program does not know"));
    int64_t recorded = row.integer(column::recordedVersion);
    if (recorded < 1 || recorded > newestVersion)
        refuse(fill(tr("exercise {1} was recorded in journal version {2}"),
                    {std::to_string(id), std::to_string(recorded)}));
    CharacterForm form = recorded < 2 ? CharacterForm::first : CharacterForm::second;
    if (!decodeCharacters(row.blob(column::characters), form, characters))
        refuseRow(id, trLater("has per-character figures this program cannot read"));
    if (!row.isNull(column::pairs) && !decodePairs(row.blob(column::pairs), pairs))
        refuseRow(id, trLater("has figures of pairs this program cannot read"));
}

enum class FieldType { integer, text, blob };

// The type of every column of exerciseColumn, by its place.
constexpr FieldType fieldTypes[] = {
    FieldType::integer, FieldType::text,    FieldType::integer, FieldType::text,
    FieldType::text,    FieldType::text,    FieldType::text,    FieldType::integer,
    FieldType::integer, FieldType::integer, FieldType::integer, FieldType::integer,
    FieldType::integer, FieldType::text,    FieldType::blob,    FieldType::blob,
};
static_assert(std::size(fieldTypes) == column::pairs + 1);

// The insert's parameters are the columns after the id, numbered from 1 as they are.
void copyRow(const Statement& row, Statement& insert) {
    insert.reset();
    for (int field = column::identity; field <= column::pairs; ++field) {
        if (row.isNull(field)) {
            insert.bind(field, std::nullopt);
            continue;
        }
        switch (fieldTypes[field]) {
            case FieldType::integer:
                insert.bind(field, row.integer(field));
                break;
            case FieldType::text:
                insert.bind(field, row.text(field));
                break;
            case FieldType::blob:
                insert.bindBlob(field, row.blob(field));
                break;
        }
    }
    insert.step();
}

}  // namespace

MergeCounts mergeJournal(Database& into, Database& from) {
    const JournalSchema& schema = journalSchema();
    JournalLook look = lookAtJournal(from, schema);
    if (look.shape == JournalShape::empty) return {};
    checkJournalIntact(from);
    std::string rows;
    try {
        rows = selectExerciseRows(from);
        if (from.queryInteger("SELECT count(*) FROM (" + rows + ") WHERE " +
                              std::string(misTyped)) != 0)
            refuse(std::string(tr("a field holds a value of the wrong type")));
    } catch (const JournalError& error) {
        if (error.fault == JournalFault::damaged) throw;
        refuse(fill(tr("its tables are not those of a journal ({1})"), {error.detail}));
    }

    WriteTransaction transaction(into);
    int64_t before = into.queryInteger("SELECT count(*) FROM exercises");
    Statement read = from.prepare(rows + " ORDER BY id");
    Statement insert = into.prepare(insertMerged);
    StoredCharacters characters;
    std::vector<StoredPair> pairs;
    int64_t seen = 0;
    while (read.step()) {
        checkRow(read, schema.version, characters, pairs);
        copyRow(read, insert);
        ++seen;
    }
    int64_t added = into.queryInteger("SELECT count(*) FROM exercises") - before;
    transaction.commit();
    return {added, seen - added};
}

}  // namespace tasto
