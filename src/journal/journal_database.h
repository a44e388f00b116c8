#pragma once
// An open SQLite database seen as a journal, wherever its bytes are kept (a file, or the
// page's storage): told apart from other databases by its header, checked whole, and
// brought up to the current schema.

#include <cstdint>

#include "journal/journal_schema.h"
#include "journal/sqlite_database.h"

namespace tasto {

enum class JournalShape { empty, older, current };

struct JournalLook {
    JournalShape shape;
    int64_t version;
};

// Reads the header and the list of tables only. Throws for a database this program must
// leave alone: another program's, a newer journal's, one whose tables are missing.
JournalLook lookAtJournal(Database& database, const JournalSchema& schema);

// SQLite finds damage in the pages a write reads, but a damaged list of free pages could
// hand it a page in use; so the whole file is checked before it is written to. It reads
// every page: some milliseconds for a year of practice. Throws a damaged journal's error.
void checkJournalIntact(Database& journal);

// Creates the tables of an empty database or migrates an older journal, under the write
// lock and looking again first: another window may have done it since the first look.
void bringJournalUpToDate(Database& journal, const JournalSchema& schema);

}  // namespace tasto
