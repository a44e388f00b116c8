#pragma once
// Opening a journal file: made with the owner's permissions only when it is missing,
// checked to be a journal this program may write before anything is written to it, and
// brought up to the current schema.

#include <chrono>
#include <optional>
#include <string>

#include "journal/journal_schema.h"
#include "journal/sqlite_database.h"

namespace tasto {

struct JournalLocation {
    std::string path;
    // The default place in the user's data directory, whose missing directories are
    // made (0700); a file named by the user must be in a directory that exists.
    bool makeDirectories = false;
};

// Opens the journal to add to it, creating the file (0600) when it is missing. A file
// that is not a journal, is damaged, has a newer schema or tables not of its version, a
// file it may not write, an empty file it did not make (not 0600, not the user's, not of
// one name), a link to another user's file or anything but a regular file throws before
// anything is written to it or made beside it; an older journal is migrated.
// `checkedBefore` spares a journal this run has already written to the check of every page
// (PRAGMA quick_check), which reads the whole file: a program that opens it afresh for each
// record would otherwise pay that each time, not once a run.
Database openJournalForWriting(const JournalLocation& location, const JournalSchema& schema,
                               std::chrono::milliseconds busyTimeout, bool checkedBefore = false);

}  // namespace tasto
