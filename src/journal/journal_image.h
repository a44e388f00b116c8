#pragma once
// A journal whose file is kept by someone else as its bytes (the page keeps it in the
// browser's storage): opened in memory from those bytes, checked and brought up to date
// as a file would be before the first write, added to, and given back whole.

#include <cstdint>
#include <span>
#include <vector>

#include "dos/exercise_record.h"
#include "journal/journal_time.h"
#include "journal/sqlite_database.h"

namespace tasto {

class JournalImage {
public:
    // No bytes make a new journal. Bytes that are no journal, are damaged or come from a
    // newer program throw the JournalError that says so.
    explicit JournalImage(std::span<const uint8_t> bytes);

    void record(const ExerciseRecord& exercise, const JournalTimes& finished);

    // Whether an exercise has been kept.
    bool holdsExercises();

    Database& database() { return database_; }

    // The bytes of the journal's file as of now, for its keeper to store.
    std::vector<uint8_t> bytes() { return database_.image(); }

private:
    Database database_;
};

}  // namespace tasto
