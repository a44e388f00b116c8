#pragma once
// Helpers for driving the character drill through a session: what row 8 deals, and
// typing it back.

#include <string>

#include "support/session.h"

namespace tasto::test {

inline constexpr int drillPositions = 35;

// Position p of the drill stands at column 2p + 3 of the model line (row 8) and of the
// typed line (row 14).
inline int drillColumn(int position) {
    return 2 * position + 3;
}

// The character the drill expects at a position, as UTF-8.
inline std::string expectedAt(const Session& run, int position) {
    return run.text(drillColumn(position), 8, 1);
}

// The nine dealt groups as "w e p, g d t, ...".
inline std::string dealtGroups(const Session& run) {
    std::string groups;
    for (int group = 0; group < 9; ++group) {
        if (group > 0) groups += ", ";
        groups += run.text(drillColumn(4 * group + 1), 8, 5);
    }
    return groups;
}

// Types positions `from` to `to` of the dealt line without an error.
inline Session& typeDealt(Session& run, int from = 1, int to = drillPositions) {
    std::string keys;
    for (int position = from; position <= to; ++position) keys += expectedAt(run, position);
    return run.keys(keys);
}

}  // namespace tasto::test
