#pragma once
// Where the journal lives: TASTO_JOURNAL names a file (a second learner on the same
// account keeps one of their own) or is "off"; otherwise it is journal.sqlite3 in the
// user's data directory, $XDG_DATA_HOME/tasto or ~/.local/share/tasto.

#include <functional>
#include <optional>
#include <string>

#include "journal/journal_file.h"

namespace tasto {

// The value of an environment variable, empty when it is not set.
using EnvironmentLookup = std::function<std::string(const std::string& name)>;

// The user's own directory of the program, $XDG_DATA_HOME/tasto or ~/.local/share/tasto;
// empty where neither an absolute XDG_DATA_HOME nor a HOME says where it is.
std::string userDataDirectory(const EnvironmentLookup& environment);

// Nullopt when the journal is off. Without TASTO_JOURNAL, an absolute XDG_DATA_HOME or a
// HOME there is no place for it: the path is empty.
std::optional<JournalLocation> journalLocation(const EnvironmentLookup& environment);

// The program's own environment.
EnvironmentLookup processEnvironment();

}  // namespace tasto
