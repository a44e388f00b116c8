#pragma once
// A finished exercise written as its row of the journal, the same from the terminal's
// file and from the page's copy in memory; and the rows read back from a journal of any
// version.

#include <string>

#include "dos/exercise_record.h"
#include "journal/journal_time.h"
#include "journal/sqlite_database.h"

namespace tasto {

class ExerciseInsert {
public:
    // Prepared once for a connection to a journal of the current schema.
    explicit ExerciseInsert(Database& journal);

    // One statement, so one transaction: the row is in the journal whole or not at all.
    void add(const ExerciseRecord& exercise, const JournalTimes& finished);

private:
    Statement insert_;
};

// The columns of the rows selectExerciseRows gives, in this order. A row of version 1
// has no keystrokes and no pairs (NULL), recorded_version 1 and the identity its fields
// give it (exercise_identity.h).
namespace exerciseColumn {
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
}  // namespace exerciseColumn

// A SELECT of every exercise of the journal, of whatever version, in those columns; a
// WHERE clause on them may follow. Readies the connection for it.
std::string selectExerciseRows(Database& journal);

}  // namespace tasto
