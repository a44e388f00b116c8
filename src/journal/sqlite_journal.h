#pragma once
// The journal of progress in its SQLite file: one row for every exercise, written in a
// transaction of its own. It never stops practice: a file it cannot or must not write is
// left exactly as it was, and report() gives the one line that says so at the end.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dos/exercise_record.h"
#include "journal/journal_file.h"
#include "journal/sqlite_database.h"

namespace tasto {

struct JournalOptions {
    // How long a write waits for another window's transaction to end.
    std::chrono::milliseconds busyTimeout{1000};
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

    // One line for standard error once the terminal is restored, saying what happened
    // and where the file is; empty when every exercise was recorded.
    std::string report() const;

private:
    struct Connection;

    void write(const ExerciseRecord& exercise);

    JournalLocation location_;
    JournalOptions options_;
    std::unique_ptr<Connection> connection_;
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
