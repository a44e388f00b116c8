#pragma once
// TASTO's character drill typed to its end with the journal on: its results shown, the
// exercise written to a journal of its own, and the menu back.

#include <optional>
#include <string>

namespace tasto::bench {

// The largest resident set of the whole run in megabytes, once the journal holds the
// exercise; nullopt with `failure` set.
std::optional<double> peakMemoryAfterJournaledDrill(std::string& failure);

}  // namespace tasto::bench
