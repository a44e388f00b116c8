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

// Throws the error of a journal newer than the schema.
[[noreturn]] void refuseNewerJournal(int64_t version, const JournalSchema& schema);

// SQLite finds damage in the pages a write reads, but a damaged list of free pages could
// hand it a page in use; so the whole file is checked before it is written to. It reads
// every page: some milliseconds for a year of practice. Throws a damaged journal's error.
void checkJournalIntact(Database& journal);

// Throws a damaged journal's error where a journal of the schema's version lacks a table
// of the schema or one of its columns, or holds it with another type or constraint: the
// header alone says nothing of the tables a file really has.
void checkJournalTables(Database& journal, const JournalSchema& schema);

// Creates the tables of an empty database or migrates an older journal, under the write
// lock and looking again first: another window may have done it since the first look.
void bringJournalUpToDate(Database& journal, const JournalSchema& schema);

}  // namespace tasto
