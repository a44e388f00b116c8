#include "journal/program_journal.h"

#include <cstring>
#include <utility>

#include "journal/journal_location.h"
#include "journal/journal_program.h"
#include "journal/short_process.h"

namespace tasto {

namespace {

// The first line of what a program said, short enough for the report's one line and in
// printable ASCII, since the report goes to the terminal.
std::string firstLine(const std::string& output) {
    std::string line = output.substr(0, output.find('\n'));
    constexpr std::size_t longest = 120;
    if (line.size() > longest) line = line.substr(0, longest) + "...";
    for (char& c : line)
        if (c < ' ' || c > '~') c = '?';
    return line.empty() ? "nothing" : "\"" + line + "\"";
}

}  // namespace

ProgramJournal::ProgramJournal(std::string program, JournalLocation location,
                               JournalOptions options, std::chrono::milliseconds answerTime)
    : KeepingJournal(std::move(location), std::move(options)),
      program_(std::move(program)),
      answerTime_(answerTime) {}

ProgramJournal::~ProgramJournal() {
    finish();
}

void ProgramJournal::write(const KeptExercise& kept, std::chrono::milliseconds wait) {
    const std::string its = "its program " + program_;
    if (program_.empty())
        throw JournalError{JournalFault::cannotOpen, "its program is not to be found"};
    ShortRun run =
        runShortProcess(program_, recordArguments({location(), kept.finished, wait, written_}),
                        kept.record, wait + answerTime_);
    if (run.startError)
        throw JournalError{JournalFault::cannotOpen,
                           its + " cannot be started: " + std::strerror(run.startError)};
    if (run.timedOut)
        throw JournalError{JournalFault::failed, its + " did not answer within " +
                                                     std::to_string((wait + answerTime_).count()) +
                                                     " ms and was stopped"};
    if (!endedWell(run.status))
        throw JournalError{JournalFault::failed, its + " " + describeEnd(run.status) +
                                                     " and said " + firstLine(run.output)};
    std::optional<RecordAnswer> answer = readAnswer(run.output);
    if (!answer)
        throw JournalError{JournalFault::failed, its + " answered " + firstLine(run.output)};
    if (answer->failure) throw *answer->failure;
    written_ = true;
}

void ProgramJournal::forgetOpened() {
    written_ = false;
}

std::unique_ptr<ProgramJournal> journalOfTheEnvironment(const std::string& program) {
    std::optional<JournalLocation> location = journalLocation(processEnvironment());
    if (!location) return nullptr;
    return std::make_unique<ProgramJournal>(program, *location);
}

}  // namespace tasto
