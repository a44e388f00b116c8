#include "journal/program_journal.h"

#include <sys/wait.h>

#include <utility>

#include "i18n/messages.h"
#include "journal/journal_location.h"
#include "journal/journal_program.h"
#include "journal/short_process.h"
#include "journal/sqlite_database.h"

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
    return line.empty() ? std::string(tr("nothing")) : "\"" + line + "\"";
}

// How a program that did not end well ended, and what it said.
std::string badEnd(const std::string& program, const ShortRun& run) {
    if (WIFSIGNALED(run.status))
        return fill(tr("its program {1} was killed by signal {2} and said {3}"),
                    {program, std::to_string(WTERMSIG(run.status)), firstLine(run.output)});
    return fill(tr("its program {1} ended with status {2} and said {3}"),
                {program, std::to_string(WEXITSTATUS(run.status)), firstLine(run.output)});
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
    if (program_.empty())
        throw JournalError{JournalFault::cannotOpen,
                           std::string(tr("its program is not to be found"))};
    ShortRun run =
        runShortProcess(program_, recordArguments({location(), kept.finished, wait, written_}),
                        kept.record, wait + answerTime_);
    if (run.startError)
        throw JournalError{JournalFault::cannotOpen,
                           fill(tr("its program {1} cannot be started: {2}"),
                                {program_, systemSays(run.startError)})};
    if (run.timedOut)
        throw JournalError{JournalFault::failed,
                           fill(tr("its program {1} did not answer within {2} ms and was stopped"),
                                {program_, std::to_string((wait + answerTime_).count())})};
    if (!endedWell(run.status)) throw JournalError{JournalFault::failed, badEnd(program_, run)};
    std::optional<RecordAnswer> answer = readAnswer(run.output);
    if (!answer)
        throw JournalError{JournalFault::failed, fill(tr("its program {1} answered {2}"),
                                                      {program_, firstLine(run.output)})};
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
