#include "journal/sqlite_journal.h"

#include <algorithm>
#include <new>
#include <utility>

#include "journal/exercise_row.h"
#include "journal/journal_location.h"
#include "journal/journal_schema.h"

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

struct SqliteJournal::Connection {
    Database database;
    ExerciseInsert insert;

    explicit Connection(Database opened) : database(std::move(opened)), insert(database) {}
};

SqliteJournal::SqliteJournal(JournalLocation location, JournalOptions options)
    : location_(std::move(location)), options_(std::move(options)) {}

SqliteJournal::~SqliteJournal() {
    finish();
}

void SqliteJournal::record(const ExerciseRecord& exercise) {
    try {
        kept_.push_back({exercise, journalTimes(options_.now())});
    } catch (const std::bad_alloc&) {
        lastError_ = JournalError{JournalFault::failed, "out of memory"};
        ++notRecorded_;
        return;
    }
    writeKeptRecords(std::chrono::milliseconds(0));
}

std::optional<std::chrono::milliseconds> SqliteJournal::writeKept() {
    if (kept_.empty()) return std::nullopt;
    writeKeptRecords(std::chrono::milliseconds(0));
    if (kept_.empty()) return std::nullopt;
    return options_.retryAfter;
}

void SqliteJournal::finish() {
    if (kept_.empty()) return;
    writeKeptRecords(options_.busyTimeout);
    giveUp(kept_.size());
}

void SqliteJournal::giveUp(std::size_t count) {
    for (; count > 0 && !kept_.empty(); --count) {
        kept_.pop_front();
        ++notRecorded_;
    }
}

void SqliteJournal::writeKeptRecords(std::chrono::milliseconds wait) {
    while (!kept_.empty()) {
        if (leftAlone_) {
            giveUp(kept_.size());
            return;
        }
        try {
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
        // A connection that failed is not trusted with the next exercise; closing it
        // leaves a file it could not write as it was, since nothing was committed.
        connection_.reset();
        leftAlone_ = lasting(lastError_->fault);
        giveUp(1);
    }
}

void SqliteJournal::write(const Kept& kept, std::chrono::milliseconds wait) {
    if (location_.path.empty())
        throw JournalError{JournalFault::cannotOpen,
                           "there is no place for it, as neither XDG_DATA_HOME nor HOME is set"};
    if (!connection_)
        connection_ =
            std::make_unique<Connection>(openJournalForWriting(location_, journalSchema(), wait));
    connection_->database.setBusyTimeout(wait);
    connection_->insert.add(kept.exercise, kept.finished);
}

std::string SqliteJournal::report() const {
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

std::unique_ptr<SqliteJournal> journalOfTheEnvironment() {
    std::optional<JournalLocation> location = journalLocation(processEnvironment());
    if (!location) return nullptr;
    return std::make_unique<SqliteJournal>(*location);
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
