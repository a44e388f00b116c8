#pragma once
// Opening a journal to read it, for `tasto stats`, wherever it is: in the user's own
// directory, on a read-only mount or a full disk, in a directory the reader may not write,
// another user's. Reading never writes the journal, never migrates it, and leaves nothing
// beside it.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "journal/journal_schema.h"
#include "journal/sqlite_database.h"

namespace tasto {

// A private directory with a copy of a journal and its write-ahead log, removed with what
// is in it when the journal read from it is closed.
class JournalCopy {
public:
    JournalCopy() = default;
    explicit JournalCopy(std::filesystem::path directory) : directory_(std::move(directory)) {}
    ~JournalCopy();
    JournalCopy(JournalCopy&& other) noexcept : directory_(std::move(other.directory_)) {
        other.directory_.clear();
    }
    JournalCopy& operator=(JournalCopy&& other) noexcept {
        std::swap(directory_, other.directory_);
        return *this;
    }
    JournalCopy(const JournalCopy&) = delete;

    // Where the copy of the journal is, its log beside it.
    std::string journal() const { return (directory_ / "journal.sqlite3").string(); }

private:
    std::filesystem::path directory_;
};

struct ReadableJournal {
    // Before the database, so that the copy it may be read from outlives its connection.
    JournalCopy copy;
    Database database;
    // A file made but never written to: no tables yet.
    bool empty;
    // Said on standard error when the journal is read from a copy: why, in English, the
    // message's id in the catalogue.
    std::string readFromCopy;
};

// Nullopt when there is no such file. Where the reader may write the journal and its
// directory, SQLite reads it as any other program does, and the last connection to close
// takes the write-ahead log and its index away. Elsewhere, a journal with no write-ahead
// log, or an empty one, is read as an unchanging file; one whose log holds exercises (left
// by a program killed while writing) is read from a private copy of the two. A journal of
// an older schema is read as it is (journal_reader.h).
std::optional<ReadableJournal> openJournalForReading(const std::string& path,
                                                     const JournalSchema& schema,
                                                     std::chrono::milliseconds busyTimeout);

}  // namespace tasto
