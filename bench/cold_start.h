#pragma once
// A cold start as far as a shared machine allows without root: the program's file is
// copied afresh, written out and dropped from the page cache, so its pages come from the
// disk. The shared libraries it loads stay cached.

#include <optional>
#include <string>

#include "subjects.h"

namespace tasto::bench {

// From the start of a cold copy of the subject's program to its whole first screen, in
// milliseconds; nullopt with `failure` set.
std::optional<double> coldFirstScreen(const Subject& subject, std::string& failure);

}  // namespace tasto::bench
