#include "round.h"

#include <random>

#include "report.h"

namespace tasto::bench {

namespace {

constexpr milliseconds idleTime(1000);

}  // namespace

std::vector<milliseconds> humanPace(unsigned seed, int keys) {
    std::minstd_rand random(seed);
    std::uniform_int_distribution<int> gap(80, 100);
    std::vector<milliseconds> gaps;
    for (int i = 0; i < keys; ++i) gaps.emplace_back(gap(random));
    return gaps;
}

std::optional<RoundFigures> measureRound(const Subject& subject,
                                         const std::vector<milliseconds>& gaps,
                                         std::string& failure) {
    DrivenProgram program(subject);
    RoundFigures figures{};
    figures.firstScreen = static_cast<double>(program.firstScreen().count()) / 1000;
    bool ready = program.healthy() && program.follow(subject.toMenu);
    if (ready) {
        program.settle();
        figures.menuMemory = program.peakMemory() / (1024 * 1024);
        microseconds before = program.cpuTime();
        program.idle(idleTime);
        figures.idleCpu = static_cast<double>((program.cpuTime() - before).count()) /
                          std::chrono::duration<double>(idleTime).count();
    }
    if (!ready || !program.follow(subject.toTyping)) {
        failure = *program.failure;
        return std::nullopt;
    }
    std::vector<double> bytes, latencies;
    microseconds cpuBefore = program.cpuTime();
    bool typed = program.typeExpectedKeys(gaps, [&](const KeyAnswer& answer) {
        bytes.push_back(static_cast<double>(answer.bytes));
        if (answer.answered) latencies.push_back(static_cast<double>(answer.latency.count()));
    });
    if (!typed || latencies.empty()) {
        failure = typed ? subject.who + " " + subject.what + " answered no key" : *program.failure;
        return std::nullopt;
    }
    figures.cpuPerKey = static_cast<double>((program.cpuTime() - cpuBefore).count()) /
                        static_cast<double>(gaps.size());
    figures.bytesPerKey = spreadOf(bytes).median;
    figures.latency = spreadOf(latencies).median;
    figures.peakMemory = program.peakMemory() / (1024 * 1024);
    return figures;
}

}  // namespace tasto::bench
