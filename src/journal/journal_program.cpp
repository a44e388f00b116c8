#include "journal/journal_program.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "i18n/messages.h"

namespace tasto {

namespace {

constexpr std::string_view writtenWord = "written";
constexpr std::string_view failedWord = "failed";

// A whole decimal number and nothing else.
template <typename Number>
std::optional<Number> numberIn(std::string_view text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

}  // namespace

std::string journalProgramPath(std::string_view tutorPath) {
    constexpr std::string_view name = "tasto-journal";
    std::size_t slash = tutorPath.find_last_of('/');
    if (tutorPath.empty() || slash == std::string_view::npos) return "";
    std::string_view directory = tutorPath.substr(0, slash);
    if (directory == TASTO_BUILD_PROGRAM_DIR)
        return std::string(directory) + "/" + std::string(name);
    return std::string(directory) + "/" + TASTO_JOURNAL_PROGRAM_FROM_TUTOR + "/" +
           std::string(name);
}

std::vector<std::string> recordArguments(const RecordRequest& request) {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    return {
        std::string(recordWord),
        request.location.path,
        request.location.makeDirectories ? "made" : "named",
        std::to_string(duration_cast<milliseconds>(request.finished.time_since_epoch()).count()),
        std::to_string(request.wait.count()),
        request.checkedBefore ? "checked" : "unchecked"};
}

std::optional<RecordRequest> readRecordArguments(std::span<const std::string> words) {
    if (words.size() != 6 || words[0] != recordWord || words[1].empty() ||
        (words[2] != "made" && words[2] != "named") ||
        (words[5] != "checked" && words[5] != "unchecked"))
        return std::nullopt;
    std::optional<int64_t> finished = numberIn<int64_t>(words[3]);
    std::optional<int64_t> wait = numberIn<int64_t>(words[4]);
    if (!finished || !wait || *wait < 0) return std::nullopt;
    RecordRequest request;
    request.location = {words[1], words[2] == "made"};
    request.finished = std::chrono::system_clock::time_point(std::chrono::milliseconds(*finished));
    request.wait = std::chrono::milliseconds(*wait);
    request.checkedBefore = words[5] == "checked";
    return request;
}

std::string answerLine(const RecordAnswer& answer) {
    if (!answer.failure) return std::string(writtenWord) + "\n";
    std::string detail = answer.failure->detail;
    for (char& c : detail)
        if (c == '\n' || c == '\r') c = ' ';
    return std::string(failedWord) + " " + std::to_string(static_cast<int>(answer.failure->fault)) +
           " " + detail + "\n";
}

std::optional<RecordAnswer> readAnswer(std::string_view output) {
    if (output.empty() || output.back() != '\n') return std::nullopt;
    output.remove_suffix(1);
    if (output.find('\n') != std::string_view::npos) return std::nullopt;
    if (output == writtenWord) return RecordAnswer{};
    if (!output.starts_with(failedWord) || output.size() < failedWord.size() + 2 ||
        output[failedWord.size()] != ' ')
        return std::nullopt;
    output.remove_prefix(failedWord.size() + 1);
    std::size_t space = output.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    std::optional<int> fault = numberIn<int>(output.substr(0, space));
    if (!fault || *fault < 0 || *fault > static_cast<int>(JournalFault::failed))
        return std::nullopt;
    return RecordAnswer{
        JournalError{static_cast<JournalFault>(*fault), std::string(output.substr(space + 1))}};
}

int runStatsProgram(const std::string& program, const std::string& preparedTexts,
                    std::span<char* const> arguments) {
    std::vector<const char*> words = {program.c_str(), statsWord.data(), preparedTexts.c_str()};
    for (char* argument : arguments) words.push_back(argument);
    words.push_back(nullptr);
    // execv never changes the strings; its declaration predates const.
    ::execv(program.c_str(), const_cast<char* const*>(words.data()));
    std::fprintf(stderr, "tasto stats: %s\n",
                 fill(tr("cannot run {1}: {2}"), {program, std::strerror(errno)}).c_str());
    return 1;
}

}  // namespace tasto
