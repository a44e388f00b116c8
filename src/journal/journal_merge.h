#pragma once
// Bringing the exercises of another journal into the learner's own: the terminal's
// `tasto stats --merge FILE` and the page's loading of a journal file share it. An
// exercise is added once by its identity (exercise_identity.h), so files merged back and
// forth, or the same file twice, never double an exercise. Over two open databases only,
// wherever their bytes are kept.

#include <cstdint>

#include "journal/sqlite_database.h"

namespace tasto {

struct MergeCounts {
    // Exercises of the other journal that were not in the learner's own.
    int64_t added = 0;
    // Those it held already.
    int64_t alreadyThere = 0;
};

// Adds to `into`, a journal of the current version, every exercise of `from`, a journal
// of any version this program reads, as it was recorded (an exercise of version 1 stays
// one). `from` is only read. Throws, with `into` as it was, for a `from` that is no
// journal, is newer or is damaged, or a row this program could not have written: all or
// nothing, in one transaction.
MergeCounts mergeJournal(Database& into, Database& from);

}  // namespace tasto
