#pragma once
// The tutor's journal: each record written by the journal's own program
// (journal_program.h), started for it and gone once it has answered, so that SQLite never
// comes into the tutor's process. A program that cannot be started, ends badly, answers
// nothing in time or answers something else loses the record, and the report says why.

#include <chrono>
#include <memory>
#include <string>

#include "journal/keeping_journal.h"

namespace tasto {

class ProgramJournal final : public KeepingJournal {
public:
    // `program` is the journal's program; `answerTime` how long it may take beyond the
    // time its write may wait for a lock, after which it is stopped.
    ProgramJournal(std::string program, JournalLocation location, JournalOptions options = {},
                   std::chrono::milliseconds answerTime = std::chrono::seconds(10));
    ~ProgramJournal() override;

private:
    void write(const KeptExercise& kept, std::chrono::milliseconds wait) override;
    void forgetOpened() override;

    std::string program_;
    std::chrono::milliseconds answerTime_;
    // Set once a record is written, as a connection kept open would be: the journal was
    // checked whole then, and the next records need not check it again.
    bool written_ = false;
};

// The journal the environment names (journal_location.h), written by `program`; null when
// it is off.
std::unique_ptr<ProgramJournal> journalOfTheEnvironment(const std::string& program);

}  // namespace tasto
