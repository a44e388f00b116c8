#pragma once
// The journal of progress in its SQLite file: one row for every exercise, each written in
// a transaction of its own. The journal's own program writes with JournalWriter what the
// tutor hands it; SqliteJournal keeps and writes the records in the process that makes
// them, as the tutor's journal does through that program (keeping_journal.h).

#include <chrono>
#include <memory>

#include "dos/exercise_record.h"
#include "journal/journal_file.h"
#include "journal/journal_time.h"
#include "journal/keeping_journal.h"

namespace tasto {

class JournalWriter {
public:
    explicit JournalWriter(JournalLocation location);
    ~JournalWriter();

    // Opens the journal at the first write (journal_file.h; `checkedBefore` as there) and
    // keeps it open; throws JournalError with nothing written.
    void write(const ExerciseRecord& exercise, const JournalTimes& finished,
               std::chrono::milliseconds wait, bool checkedBefore = false);
    // Closes the journal, as after a failed write, which leaves the file as it was since
    // nothing was committed.
    void close();

private:
    struct Connection;
    JournalLocation location_;
    std::unique_ptr<Connection> connection_;
};

class SqliteJournal final : public KeepingJournal {
public:
    explicit SqliteJournal(JournalLocation location, JournalOptions options = {});
    ~SqliteJournal() override;

private:
    void write(const KeptExercise& kept, std::chrono::milliseconds wait) override;
    void forgetOpened() override;

    JournalWriter writer_;
};

}  // namespace tasto
