#pragma once
// The learner's name, kept in the journal from version 2 on: empty until it is set, and
// for a journal of version 1.

#include <string>
#include <string_view>

#include "journal/sqlite_database.h"

namespace tasto {

std::string learnerName(Database& journal);

// The journal must be of the current version (openJournalForWriting).
void setLearnerName(Database& journal, std::string_view name);

}  // namespace tasto
