/*
 * Turns kept exercises into rows of the journal's SQLite file. SqliteJournal::write decodes a kept
 * record and passes it to JournalWriter, which opens one Connection at its first write and reuses
 * it until close() drops it, as forgetOpened() does here. The next write then opens the journal
 * anew.
 */
#include "journal/sqlite_journal.h"

#include <optional>
#include <utility>

#include "dos/exercise_record_codec.h"
#include "i18n/messages.h"
#include "journal/exercise_row.h"
#include "journal/journal_schema.h"

namespace tasto {

// insert is built on database, so database must stay declared first; it is then also destroyed
// last.
struct JournalWriter::Connection {
    Database database;
    ExerciseInsert insert;

    explicit Connection(Database opened) : database(std::move(opened)), insert(database) {}
};

JournalWriter::JournalWriter(JournalLocation location) : location_(std::move(location)) {}

JournalWriter::~JournalWriter() = default;

void JournalWriter::write(const ExerciseRecord& exercise, const JournalTimes& finished,
                          std::chrono::milliseconds wait, bool checkedBefore) {
    if (!connection_)
        connection_ = std::make_unique<Connection>(
            openJournalForWriting(location_, journalSchema(), wait, checkedBefore));
    // A connection already open still has the wait of an earlier write.
    connection_->database.setBusyTimeout(wait);
    connection_->insert.add(exercise, finished);
}

void JournalWriter::close() {
    connection_.reset();
}

SqliteJournal::SqliteJournal(JournalLocation location, JournalOptions options)
    : KeepingJournal(location, std::move(options)), writer_(std::move(location)) {}

// finish() runs here because write() and writer_ of this class are gone once the base destructor
// runs.
SqliteJournal::~SqliteJournal() {
    finish();
}

void SqliteJournal::write(const KeptExercise& kept, std::chrono::milliseconds wait) {
    // The bytes were made in this process from a whole record.
    std::optional<ExerciseRecord> exercise = decodeExerciseRecord(kept.record);
    if (!exercise)
        throw JournalError{JournalFault::failed, std::string(tr("the record did not keep"))};
    writer_.write(*exercise, journalTimes(kept.finished), wait);
}

void SqliteJournal::forgetOpened() {
    writer_.close();
}

}  // namespace tasto
