#pragma once
// The learner's name, kept in the journal from version 2 on: empty until it is set, and
// for a journal of version 1.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "journal/sqlite_database.h"

namespace tasto {

inline constexpr std::size_t longestLearnerName = 60;

// The name as it is kept: the typed text without blanks around it, when it is UTF-8 of
// at most longestLearnerName characters and no control characters; nullopt otherwise.
// Empty clears the name.
std::optional<std::string> acceptedLearnerName(std::string_view typed);

std::string learnerName(Database& journal);

// The journal must be of the current version (openJournalForWriting).
void setLearnerName(Database& journal, std::string_view name);

}  // namespace tasto
