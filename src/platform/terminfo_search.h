#pragma once
// Finds a terminal's terminfo entry where the terminfo library would: $TERMINFO,
// ~/.terminfo, $TERMINFO_DIRS, then the system's directories.

#include <optional>
#include <string_view>

#include "ansi/terminfo.h"

namespace tasto {

// The entry of the terminal named; nullopt when no directory has one that parses.
std::optional<TerminfoEntry> findTerminfo(std::string_view name);

}  // namespace tasto
