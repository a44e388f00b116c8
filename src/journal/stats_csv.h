#pragma once
// `tasto stats --csv`, `--csv-keys` and `--csv-pairs`: the learner's own data as CSV (RFC 4180:
// UTF-8, a header row, CRLF line ends, a field quoted when it holds a comma, a quote or a line
// end). Characters and keys are named as in the report (key_names.h); the keys typed
// instead of a character are one field, "key:count" items separated by blanks.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "journal/journal_reader.h"

namespace tasto {

// One row for every exercise; `skipped` is told of every row left out.
void writeExercisesCsv(std::ostream& out, Database& journal, const ExerciseFilter& filter,
                       const std::function<void(const SkippedRow&)>& skipped = {});
// One row for every character of every exercise.
void writeCharactersCsv(std::ostream& out, Database& journal, const ExerciseFilter& filter,
                        const std::function<void(const SkippedRow&)>& skipped = {});
// One row for every pair of consecutive characters of every exercise, `missed` the times
// the one due took more than the right key; none for an exercise recorded before the
// journal kept pairs.
void writePairsCsv(std::ostream& out, Database& journal, const ExerciseFilter& filter,
                   const std::function<void(const SkippedRow&)>& skipped = {});

// A field of any text, its characters that are not printable replaced (shown_text.h):
// CSV is often read on a terminal.
std::string csvField(std::string_view text);

}  // namespace tasto
