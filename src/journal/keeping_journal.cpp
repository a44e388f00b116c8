#include "journal/keeping_journal.h"

#include <algorithm>
#include <new>
#include <utility>

#include "dos/exercise_record_codec.h"

namespace tasto {

namespace {

// Faults that last until the user acts: the rest (a lock, a full disk) may be gone by
// the next exercise.
bool lasting(JournalFault fault) {
    switch (fault) {
        case JournalFault::locked:
        case JournalFault::diskFull:
        case JournalFault::failed:
            return false;
        default:
            return true;
    }
}

// A file there that this program must not write.
bool refused(JournalFault fault) {
    return fault == JournalFault::notADatabase || fault == JournalFault::damaged ||
           fault == JournalFault::newerSchema || fault == JournalFault::notAJournal ||
           fault == JournalFault::notOurs;
}

}  // namespace

KeepingJournal::KeepingJournal(JournalLocation location, JournalOptions options)
    : location_(std::move(location)), options_(std::move(options)) {}

void KeepingJournal::record(const ExerciseRecord& exercise) {
    try {
        kept_.push_back({encodeExerciseRecord(exercise), options_.now()});
    } catch (const std::bad_alloc&) {
        lastError_ = JournalError{JournalFault::failed, "out of memory"};
        ++notRecorded_;
        return;
    }
    writeKeptRecords(std::chrono::milliseconds(0));
}

std::optional<std::chrono::milliseconds> KeepingJournal::writeKept() {
    if (kept_.empty()) return std::nullopt;
    writeKeptRecords(std::chrono::milliseconds(0));
    if (kept_.empty()) return std::nullopt;
    return options_.retryAfter;
}

void KeepingJournal::finish() {
    if (kept_.empty()) return;
    writeKeptRecords(options_.busyTimeout);
    giveUp(kept_.size());
}

void KeepingJournal::giveUp(std::size_t count) {
    for (; count > 0 && !kept_.empty(); --count) {
        kept_.pop_front();
        ++notRecorded_;
    }
}

void KeepingJournal::writeKeptRecords(std::chrono::milliseconds wait) {
    while (!kept_.empty()) {
        if (leftAlone_) {
            giveUp(kept_.size());
            return;
        }
        try {
            if (location_.path.empty())
                throw JournalError{
                    JournalFault::cannotOpen,
                    "there is no place for it, as neither XDG_DATA_HOME nor HOME is set"};
            write(kept_.front(), wait);
            kept_.pop_front();
            continue;
        } catch (const JournalError& error) {
            lastError_ = error;
        } catch (const std::bad_alloc&) {
            lastError_ = JournalError{JournalFault::failed, "out of memory"};
        }
        // Locked: nothing was written, and the record waits for the next chance.
        if (lastError_->fault == JournalFault::locked) return;
        // Closing what failed leaves a file it could not write as it was, since nothing
        // was committed.
        forgetOpened();
        leftAlone_ = lasting(lastError_->fault);
        giveUp(1);
    }
}

std::string KeepingJournal::report() const {
    if (notRecorded_ == 0 || !lastError_) return {};
    std::string where = location_.path.empty() ? "the journal" : "the journal " + location_.path;
    std::string count = std::to_string(notRecorded_) +
                        (notRecorded_ == 1 ? " exercise was" : " exercises were") + " not recorded";
    std::string line = "tasto: " + count + ": " + where + " " +
                       describeJournalError(*lastError_, options_.busyTimeout) +
                       (refused(lastError_->fault) ? "; it is left as it was" : "");
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

std::string describeJournalError(const JournalError& error, std::chrono::milliseconds busyTimeout) {
    const std::string because = " (" + error.detail + ")";
    switch (error.fault) {
        case JournalFault::cannotOpen:
            return "cannot be opened" + because;
        case JournalFault::locked:
            return "was kept locked by another program for more than " +
                   std::to_string(busyTimeout.count()) + " ms";
        case JournalFault::notADatabase:
            return "is not a SQLite database";
        case JournalFault::damaged:
            return "is damaged" + because;
        case JournalFault::newerSchema:
            return "was written by a newer TASTO" + because;
        case JournalFault::notAJournal:
            return "is a SQLite database of another program";
        case JournalFault::notOurs:
            return "is not TASTO's to take" + because;
        case JournalFault::diskFull:
            return "could not be written: the disk is full";
        case JournalFault::failed:
            break;
    }
    return "could not be written" + because;
}

}  // namespace tasto
