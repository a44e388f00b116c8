#pragma once
// A finished exercise written as its row of the journal, the same from the terminal's
// file and from the page's copy in memory.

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

}  // namespace tasto
