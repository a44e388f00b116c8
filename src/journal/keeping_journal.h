#pragma once
// What the journal of the drills does with a finished exercise, whatever writes it: the
// record is written before its results are shown. It never stops practice and never waits
// on another program's lock: an exercise that finds the journal locked is kept, as the
// bytes of its record, and written at the next chance (the next exercise, a wait for a
// key, the program's end, where it waits up to the busy timeout); a file it cannot or
// must not write is left exactly as it was, and report() gives the one line that says so
// at the end.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dos/exercise_record.h"
#include "journal/journal_file.h"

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

// A record not written yet, with the moment its exercise finished.
struct KeptExercise {
    std::vector<uint8_t> record;  // as exercise_record_codec.h encodes it
    std::chrono::system_clock::time_point finished;
};

class KeepingJournal : public ExerciseJournal {
public:
    void record(const ExerciseRecord& exercise) final;
    std::optional<std::chrono::milliseconds> writeKept() final;
    // The last chance for the records kept: written, waiting up to the busy timeout for a
    // lock, or given up and counted as not recorded. The journals below do it also when
    // they go.
    void finish();

    // One line for standard error once the terminal is restored, saying what happened
    // and where the file is; empty when every exercise was recorded.
    std::string report() const;

protected:
    // Nothing is opened or made before the first exercise is recorded.
    KeepingJournal(JournalLocation location, JournalOptions options);

    const JournalLocation& location() const { return location_; }

private:
    // Writes one record into the journal in a transaction of its own, waiting up to `wait`
    // for a lock; throws JournalError with nothing written.
    virtual void write(const KeptExercise& kept, std::chrono::milliseconds wait) = 0;
    // After a failed write: what was opened is not trusted with the next one.
    virtual void forgetOpened() {}

    // Writes the kept records in order; stops at a lock, leaving the rest kept.
    void writeKeptRecords(std::chrono::milliseconds wait);
    void giveUp(std::size_t count);

    JournalLocation location_;
    JournalOptions options_;
    std::deque<KeptExercise> kept_;
    // Set for a file this program must not write: it is not tried again in this run.
    bool leftAlone_ = false;
    int notRecorded_ = 0;
    std::optional<JournalError> lastError_;
};

// What happened to the journal, as said after its name.
std::string describeJournalError(const JournalError& error, std::chrono::milliseconds busyTimeout);

}  // namespace tasto
