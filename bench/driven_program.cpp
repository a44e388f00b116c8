#include "driven_program.h"

#include <fstream>
#include <sstream>

namespace tasto::bench {

namespace {

constexpr milliseconds screenLimit(3000);

test::PtyOptions optionsFor(const Subject& subject, std::vector<std::string> environment) {
    test::PtyOptions options;
    options.program = subject.program;
    options.arguments = subject.arguments;
    options.environment = std::move(environment);
    return options;
}

// What the program showed when it went wrong, for the message.
std::string shownScreen(const VtermScreen& screen) {
    std::string shown;
    for (int row = 1; row <= screen.rows(); ++row)
        shown += "\n  |" + screen.text(1, row, screen.columns());
    return shown;
}

microseconds since(Clock::time_point start) {
    return std::chrono::duration_cast<microseconds>(Clock::now() - start);
}

}  // namespace

DrivenProgram::DrivenProgram(const Subject& subject, std::vector<std::string> environment)
    : subject_(subject),
      startedAt_(Clock::now()),
      run_(dir_.path(), optionsFor(subject, std::move(environment))) {
    if (!run_.waitUntil(subject.firstScreen, screenLimit)) fail("no first screen");
    firstScreen_ = since(startedAt_);
}

void DrivenProgram::fail(const std::string& what) {
    failure = subject_.who + " " + subject_.what + ": " + what +
              "; the screen:" + shownScreen(run_.screen());
}

bool DrivenProgram::follow(const Way& way) {
    for (const Step& step : way) {
        run_.send(step.key);
        if (!run_.waitUntil(step.shows, screenLimit)) {
            fail("no answer to the key \"" + step.key + "\"");
            return false;
        }
    }
    run_.settle(milliseconds(50));
    return true;
}

KeyAnswer DrivenProgram::type(const std::string& key, milliseconds gap) {
    std::size_t before = run_.output().size();
    auto sent = Clock::now();
    run_.send(key);
    KeyAnswer answer{};
    answer.answered =
        run_.waitUntil([&](const VtermScreen&) { return run_.output().size() > before; }, gap);
    answer.latency = since(sent);
    run_.pump(std::chrono::duration_cast<milliseconds>(sent + gap - Clock::now()));
    answer.bytes = run_.output().size() - before;
    return answer;
}

bool DrivenProgram::typeExpectedKeys(const std::vector<milliseconds>& gaps,
                                     const std::function<void(const KeyAnswer&)>& onAnswer) {
    std::vector<std::string> typed;
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        typed.push_back(subject_.expectedKey(run_.screen(), static_cast<int>(i) + 1));
        onAnswer(type(typed.back(), gaps[i]));
    }
    if (!subject_.echo) return true;
    const Echo& echo = *subject_.echo;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        int column = echo.column + static_cast<int>(i) * echo.stride;
        if (!run_.screen().showsAt(column, echo.row, typed[i])) {
            fail("key " + std::to_string(i + 1) + " was taken for a wrong one");
            return false;
        }
    }
    return true;
}

microseconds DrivenProgram::cpuTime() const {
    return std::chrono::duration_cast<microseconds>(run_.cpuTime());
}

double DrivenProgram::peakMemory() const {
    std::ifstream status("/proc/" + std::to_string(run_.pid()) + "/status");
    for (std::string line; std::getline(status, line);) {
        std::istringstream fields(line);
        std::string name;
        double kilobytes = 0;
        if (fields >> name >> kilobytes && name == "VmHWM:") return kilobytes * 1024;
    }
    return 0;
}

}  // namespace tasto::bench
