#pragma once
// The journal of progress in its SQLite file: one row for every exercise, written in a
// transaction of its own before its results are shown. It never stops practice and
// never waits on another program's lock: an exercise that finds the journal locked is
// kept in memory and written at the next chance (the next exercise, a wait for a key,
// the program's end, where it waits up to the busy timeout); a file it cannot or must
// not write is left exactly as it was, and report() gives the one line that says so at
// the end.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dos/exercise_record.h"
#include "journal/journal_file.h"
#include "journal/journal_time.h"
#include "journal/sqlite_database.h"

namespace tasto {

struct JournalOptions {
    // How long the last write, at the program's end, waits for another window's
    // transaction to end.
    std::chrono::milliseconds busyTimeout{1000};
    // How soon a record kept while the journal was locked is tried again while the
    // program waits for a key.
    std::chrono::milliseconds retryAfter{250};
    // The wall clock the rows are stamped with.
    std::function<std::chrono::system_clock::time_point()> now = [] {
        return std::chrono::system_clock::now();
    };
};

class SqliteJournal final : public ExerciseJournal {
public:
    // Nothing is opened or made before the first exercise is recorded.
    explicit SqliteJournal(JournalLocation location, JournalOptions options = {});
    ~SqliteJournal() override;

    void record(const ExerciseRecord& exercise) override;
    std::optional<std::chrono::milliseconds> writeKept() override;
    // The last chance for the records kept: written, waiting up to the busy timeout for a
    // lock, or given up and counted as not recorded. Also done when the journal goes.
    void finish();

    // One line for standard error once the terminal is restored, saying what happened
    // and where the file is; empty when every exercise was recorded.
    std::string report() const;

private:
    struct Connection;
    struct Kept {
        ExerciseRecord exercise;
        // When it finished, not when it was written.
        JournalTimes finished;
    };

    // Writes the kept records in order; stops at a lock, leaving the rest kept.
    void writeKeptRecords(std::chrono::milliseconds wait);
    void write(const Kept& kept, std::chrono::milliseconds wait);
    void giveUp(std::size_t count);

    JournalLocation location_;
    JournalOptions options_;
    std::unique_ptr<Connection> connection_;
    std::deque<Kept> kept_;
    // Set for a file this program must not write: it is not tried again in this run.
    bool leftAlone_ = false;
    int notRecorded_ = 0;
    std::optional<JournalError> lastError_;
};

// The journal the environment names (journal_location.h); null when it is off.
std::unique_ptr<SqliteJournal> journalOfTheEnvironment();

// What happened to the journal, as said after its name.
std::string describeJournalError(const JournalError& error, std::chrono::milliseconds busyTimeout);

}  // namespace tasto
