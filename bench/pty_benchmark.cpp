// The built program on a pseudo-terminal, measured as a user meets it: the time to the
// first frame, the bytes and CPU time each keystroke costs on a screen, and the CPU a
// waiting screen uses. A new screen to measure is one more line in a scenario table.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/pty_session.h"

namespace tasto::test {
namespace {

using std::chrono::duration;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using SteadyClock = std::chrono::steady_clock;

// The keys that lead from the title screen to a screen, each answered before the next.
using Way = std::vector<std::string>;

struct KeystrokeScenario {
    const char* name;
    Way way;
    // Typed in turn, again and again; each must redraw something.
    std::vector<std::string> keys;
    int count;
};

struct IdleScenario {
    const char* name;
    Way way;
    milliseconds duration;
};

const KeystrokeScenario keystrokeScenarios[] = {
    {"menu, Z flips a switch", {"\r"}, {"z"}, 400},
    {"menu, N cycles the colours", {"\r"}, {"n"}, 120},
};

const IdleScenario idleScenarios[] = {
    {"title screen", {}, milliseconds(1000)},
    {"main menu", {"\r"}, milliseconds(1000)},
    // Redraws once a second; between the seconds it must sleep like the others.
    {"clock screen", {"\r", "t"}, milliseconds(3000)},
};

// A character drill typed back as dealt, one key every `pace`, then D for the next deal.
struct DrillScenario {
    const char* name;
    Way way;  // to the drill's start prompt
    int drills;
    milliseconds pace;
};

const DrillScenario drillScenarios[] = {
    {"drill, dealt line at a steady pace", {"\r", "s"}, 3, milliseconds(120)},
};

constexpr int startUps = 15;

bool titleShown(const VtermScreen& s) {
    return s.text(21, 25, 20) == "< Enter - nastavak >";
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double microseconds(nanoseconds t) {
    return duration<double, std::micro>(t).count();
}

// Sends the key and takes the program's answer whole; returns the bytes it wrote.
std::size_t answer(PtySession& run, const std::string& key) {
    std::size_t before = run.output().size();
    run.send(key);
    run.waitUntil([&](const VtermScreen&) { return run.output().size() > before; },
                  milliseconds(2000));
    run.settle(milliseconds(5));
    return run.output().size() - before;
}

void follow(PtySession& run, const Way& way) {
    for (const std::string& key : way) {
        run.send(key);
        run.settle(milliseconds(50));
    }
}

// The program started in a fresh working directory and led from its title screen to the
// scenario's screen.
struct ProgramOnScreen {
    explicit ProgramOnScreen(const Way& way) : run(dir.path()) {
        ready = run.waitUntil(titleShown);
        if (!ready) return;
        run.settle();
        follow(run, way);
    }
    WorkingDirectory dir;
    PtySession run;
    bool ready = false;
};

void measureStartUp() {
    std::vector<double> toFrame, cpu;
    std::size_t frameBytes = 0;
    for (int i = 0; i < startUps; ++i) {
        WorkingDirectory dir;
        auto start = SteadyClock::now();
        PtySession run(dir.path());
        if (!run.waitUntil(titleShown)) {
            std::printf("start-up: the title screen did not come\n");
            return;
        }
        toFrame.push_back(duration<double, std::milli>(SteadyClock::now() - start).count());
        cpu.push_back(microseconds(run.cpuTime()) / 1000);
        frameBytes = run.output().size();
    }
    std::printf(
        "%-34s %7.2f ms to the first frame (median of %d, target 20), %.2f ms CPU, %zu bytes\n",
        "start-up", median(toFrame), startUps, median(cpu), frameBytes);
}

void measureKeystrokes(const KeystrokeScenario& scenario) {
    ProgramOnScreen program(scenario.way);
    if (!program.ready) return;
    PtySession& run = program.run;
    std::vector<double> bytes;
    nanoseconds cpu{0};
    for (int i = 0; i < scenario.count; ++i) {
        nanoseconds before = run.cpuTime();
        bytes.push_back(static_cast<double>(answer(run, scenario.keys[i % scenario.keys.size()])));
        cpu += run.cpuTime() - before;
    }
    std::printf("%-34s %7.0f bytes per key (median; max %.0f), %6.1f us CPU per key (target 50)\n",
                scenario.name, median(bytes), *std::max_element(bytes.begin(), bytes.end()),
                microseconds(cpu) / scenario.count);
}

void measureIdle(const IdleScenario& scenario) {
    ProgramOnScreen program(scenario.way);
    if (!program.ready) return;
    PtySession& run = program.run;
    nanoseconds before = run.cpuTime();
    std::size_t written = run.pump(scenario.duration);
    nanoseconds used = run.cpuTime() - before;
    std::printf("%-34s %7.1f us CPU while waiting %.1f s (target 0), %zu bytes written\n",
                (std::string("idle, ") + scenario.name).c_str(), microseconds(used),
                duration<double>(scenario.duration).count(), written);
}

// Every key moves the pointer and the meter; the last one of a drill also brings the
// results, so the median is the figure for typing.
void measureDrill(const DrillScenario& scenario) {
    constexpr int positions = 35;
    ProgramOnScreen program(scenario.way);
    if (!program.ready) return;
    PtySession& run = program.run;
    std::vector<double> bytes;
    nanoseconds cpu{0};
    for (int drill = 0; drill < scenario.drills; ++drill) {
        answer(run, " ");
        for (int position = 1; position <= positions; ++position) {
            // Position p of the dealt line stands at column 2p + 3 of row 8.
            std::string expected = run.screen().text(2 * position + 3, 8, 1);
            nanoseconds before = run.cpuTime();
            bytes.push_back(static_cast<double>(answer(run, expected)));
            cpu += run.cpuTime() - before;
            run.pump(scenario.pace);
        }
        if (run.screen().text(3, 17, 20) != "Broj grešaka:      0") {
            std::printf("%s: the dealt line was not typed back as dealt\n", scenario.name);
            return;
        }
        answer(run, "d");
    }
    std::printf("%-34s %7.0f bytes per key (median, target 100; max %.0f), %6.1f us CPU per key\n",
                scenario.name, median(bytes), *std::max_element(bytes.begin(), bytes.end()),
                microseconds(cpu) / static_cast<double>(bytes.size()));
}

}  // namespace
}  // namespace tasto::test

int main() {
    using namespace tasto::test;
    measureStartUp();
    for (const KeystrokeScenario& scenario : keystrokeScenarios) measureKeystrokes(scenario);
    for (const DrillScenario& scenario : drillScenarios) measureDrill(scenario);
    for (const IdleScenario& scenario : idleScenarios) measureIdle(scenario);
}
