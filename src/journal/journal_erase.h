#pragma once
// Forgetting a learner's progress: every exercise and the learner's name go, and the file
// is rebuilt so that what was erased is not left in its free pages. Over an open database
// only, wherever its bytes are kept.

#include <cstdint>

#include "journal/sqlite_database.h"

namespace tasto {

// The journal must be of the current version. Returns how many exercises were erased.
int64_t eraseJournal(Database& journal);

}  // namespace tasto
