// The journal's own program, which the tutor runs for what needs SQLite
// (journal_program.h): `tasto stats`, which becomes it, and the writing of one exercise's
// record. It is the tutor's helper, not a command of its own.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "dos/exercise_record_codec.h"
#include "i18n/messages.h"
#include "journal/journal_program.h"
#include "journal/journal_time.h"
#include "journal/sqlite_journal.h"
#include "journal/stats_command.h"

namespace {

using namespace tasto;

// Far more than the largest record a results screen makes.
constexpr std::size_t longestRecord = 16 << 20;

// The whole standard input; nullopt where it cannot be read or is too long.
std::optional<std::vector<uint8_t>> standardInput() {
    std::vector<uint8_t> bytes;
    uint8_t buffer[16384];
    for (;;) {
        ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 || bytes.size() + static_cast<std::size_t>(got) > longestRecord)
            return std::nullopt;
        if (got == 0) return bytes;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

RecordAnswer write(const RecordRequest& request) {
    std::optional<std::vector<uint8_t>> bytes = standardInput();
    std::optional<ExerciseRecord> exercise;
    if (bytes) exercise = decodeExerciseRecord(*bytes);
    if (!exercise)
        return {JournalError{JournalFault::failed,
                             std::string(tr("the tutor's record did not arrive whole"))}};
    try {
        JournalWriter(request.location)
            .write(*exercise, journalTimes(request.finished), request.wait, request.checkedBefore);
        return {};
    } catch (const JournalError& error) {
        return {error};
    } catch (const std::bad_alloc&) {
        return {outOfMemory()};
    }
}

// The answer is the whole of the output: the tutor reads it to the end.
int answer(const RecordRequest& request) {
    std::string line = answerLine(write(request));
    return std::fputs(line.c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    useLanguage(languageOfEnvironment());
    std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
    if (words.size() >= 2 && words[0] == statsWord)
        return runStatsCommand(std::vector<std::string>(words.begin() + 2, words.end()), words[1]);
    if (std::optional<RecordRequest> request = readRecordArguments(words)) return answer(*request);
    std::fprintf(stderr, "tasto-journal: %s\n",
                 std::string(tr("this is the journal's program of tasto, which runs it")).c_str());
    return 2;
}
