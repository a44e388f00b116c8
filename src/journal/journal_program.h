#pragma once
// How the tutor and the journal's own program (tasto-journal) speak. The program holds
// SQLite and the report, which the tutor's own file and memory do without: `tasto stats`
// becomes that program, and the tutor starts it for each exercise it records, hands it
// the record on its standard input and reads its answer, one line, from its output.

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal_file.h"

namespace tasto {

// The journal's program for the tutor whose own file is `tutorPath`: the build's, beside
// the build's tutor; else where an install puts it (<prefix>/libexec/tasto/tasto-journal
// beside <prefix>/bin/tasto), so that an installed tree moved elsewhere still finds it.
// Empty when the tutor's file is unknown. Neither PATH nor the environment choose it.
std::string journalProgramPath(std::string_view tutorPath);

// What the program is asked to do by the word after its name.
inline constexpr std::string_view recordWord = "record";
inline constexpr std::string_view statsWord = "stats";

// Writing one record, whose bytes (exercise_record_codec.h) come on standard input.
struct RecordRequest {
    JournalLocation location;
    std::chrono::system_clock::time_point finished;
    // How long the write may wait for another program's lock.
    std::chrono::milliseconds wait{0};
    // Whether this run of the tutor has written to the journal already, which checked it
    // whole then (journal_file.h).
    bool checkedBefore = false;
};

// The words after the program's name, and back; nullopt for words not made so.
std::vector<std::string> recordArguments(const RecordRequest& request);
std::optional<RecordRequest> readRecordArguments(std::span<const std::string> words);

// The answer to a record: written, or why not.
struct RecordAnswer {
    std::optional<JournalError> failure;
};

// Its one line; nullopt from an answer the program did not make so.
std::string answerLine(const RecordAnswer& answer);
std::optional<RecordAnswer> readAnswer(std::string_view output);

// `tasto stats` with these words after it: the running program becomes the journal's,
// which finds the prepared texts the advice may name in `preparedTexts`. Returns, with
// a message said, only where that program cannot be run.
int runStatsProgram(const std::string& program, const std::string& preparedTexts,
                    std::span<char* const> arguments);

}  // namespace tasto
