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
// that is not a journal, is damaged, or has a newer schema throws before anything is
// written to it; an older one is migrated.
Database openJournalForWriting(const JournalLocation& location, const JournalSchema& schema,
                               std::chrono::milliseconds busyTimeout);

}  // namespace tasto
