#pragma once
// The little the program reads from the terminfo database: whether the terminal addresses
// its cursor as ANSI terminals do, and whether it erases in the colours set. The output
// itself is the same for every terminal (ANSI, UTF-8); terminfo only tells whether it
// will be understood. Finding the entry's file is the backend's (platform/terminfo_search.h).

#include <optional>
#include <string>
#include <string_view>

namespace tasto {

struct TerminfoEntry {
    // cup: the sequence that moves the cursor, as terminfo writes it; absent on a terminal
    // that cannot.
    std::optional<std::string> cursorAddress;
    // bce: erasing fills the cells with the background colour set.
    bool erasesInColour = false;
};

// An entry in the compiled form, legacy or with 32-bit numbers; nullopt when the bytes are
// none.
std::optional<TerminfoEntry> parseTerminfo(std::string_view bytes);

}  // namespace tasto
