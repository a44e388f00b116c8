#pragma once
// The little the program reads from the terminfo database: whether the terminal addresses
// its cursor as ANSI terminals do, and whether it erases in the colours set. The output
// itself is the same for every terminal (ANSI, UTF-8); terminfo only tells whether it
// will be understood.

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

// The entry of the terminal named, from the places the terminfo library looks ($TERMINFO,
// ~/.terminfo, $TERMINFO_DIRS, then the system's); nullopt when none has it.
std::optional<TerminfoEntry> findTerminfo(std::string_view name);

}  // namespace tasto
