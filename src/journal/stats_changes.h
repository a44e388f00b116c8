#pragma once
// What `tasto stats` changes in the learner's journal: the learner's name (--name), the
// exercises of another journal brought in (--merge FILE), and every exercise forgotten
// (--forget, after a confirmation). Each opens the journal as the program does to record
// an exercise, so a file that is not a journal it may write is left as it was.

#include <string>
#include <string_view>

#include "journal/journal_location.h"
#include "journal/stats_command.h"

namespace tasto {

// Each returns the exit code: 0 when done, 1 when the journal or the file could not be
// used or the user said no, 2 for a request that makes no sense.
int setLearnerNameCommand(const JournalLocation& journal, std::string_view name,
                          StatsOutput& output);
int mergeCommand(const JournalLocation& journal, const std::string& file, StatsOutput& output);
// `confirmed`: --yes was given. Otherwise the user is asked, where there is a terminal.
int forgetCommand(const JournalLocation& journal, bool confirmed, StatsOutput& output);

}  // namespace tasto
