#include "journal/keeping_journal.h"

#include <algorithm>
#include <new>
#include <utility>

#include "dos/exercise_record_codec.h"
#include "dos/key_path.h"
#include "i18n/messages.h"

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
        lastError_ = outOfMemory();
        ++notRecorded_;
        return;
    }
    writeKeptRecords(std::chrono::milliseconds(0));
}

// Asked before every wait for a key, so it stands with the key's path.
TASTO_KEY_PATH std::optional<std::chrono::milliseconds> KeepingJournal::writeKept() {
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
                    std::string(
                        tr("there is no place for it, as neither XDG_DATA_HOME nor HOME is set"))};
            write(kept_.front(), wait);
            kept_.pop_front();
            continue;
        } catch (const JournalError& error) {
            lastError_ = error;
        } catch (const std::bad_alloc&) {
            lastError_ = outOfMemory();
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
    std::string what = describeJournalError(*lastError_, options_.busyTimeout);
    std::string line =
        "tasto: " +
        counted(notRecorded_, "{1} exercise was not recorded", "{1} exercises were not recorded") +
        ": " +
        (location_.path.empty() ? fill(tr("the journal {1}"), {what})
                                : fill(tr("the journal {1} {2}"), {location_.path, what})) +
        std::string(refused(lastError_->fault) ? tr("; it is left as it was") : "");
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

std::string describeJournalError(const JournalError& error, std::chrono::milliseconds busyTimeout) {
    switch (error.fault) {
        case JournalFault::cannotOpen:
            return fill(tr("cannot be opened ({1})"), {error.detail});
        case JournalFault::locked:
            return fill(tr("was kept locked by another program for more than {1} ms"),
                        {std::to_string(busyTimeout.count())});
        case JournalFault::notADatabase:
            return std::string(tr("is not a SQLite database"));
        case JournalFault::damaged:
            return fill(tr("is damaged ({1})"), {error.detail});
        case JournalFault::newerSchema:
            return fill(tr("was written by a newer TASTO ({1})"), {error.detail});
        case JournalFault::notAJournal:
            return std::string(tr("is a SQLite database of another program"));
        case JournalFault::notOurs:
            return fill(tr("is not TASTO's to take ({1})"), {error.detail});
        case JournalFault::diskFull:
            return std::string(tr("could not be written: the disk is full"));
        case JournalFault::failed:
            break;
    }
    return fill(tr("could not be written ({1})"), {error.detail});
}

}  // namespace tasto
