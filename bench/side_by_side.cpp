// `make bench`: TASTO measured side by side with gtypist and a floor program on the same
// pseudo-terminals, the programs interleaved round by round so that a noisy machine
// weighs on all of them alike; TASTO's figures are judged as ratios to theirs.
//   side_by_side [--rounds N]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "allocations.h"
#include "cold_start.h"
#include "first_signal.h"
#include "journaled_drill.h"
#include "report.h"
#include "round.h"
#include "subjects.h"

namespace tasto::bench {

namespace {

constexpr int keysPerRound = 30;
// The first keys of a run may still size buffers once; allocations count from here.
constexpr int steadyFrom = 6;
// What opening the sound device at the first signal may add to it: well under the lag
// between a key and its sound that a typist notices.
constexpr double firstSignalLagMs = 5;

struct Measurements {
    // [subject][round]
    std::vector<std::vector<RoundFigures>> rounds;
    // [subject][round], for the subjects started cold; empty for the others.
    std::vector<Rounds> coldScreens;
    // TASTO's drill typed to its end, the journal written: the tutor's peak memory, and
    // the peak and life of the journal's program that wrote it, a round each.
    Rounds journaledPeak;
    Rounds journalProgramPeak;
    Rounds journalProgramLife;
    std::vector<Rounds> allocations;  // per subject, one value per steady key
    std::vector<SignalFigures> signals;
};

[[noreturn]] void giveUp(const std::string& why) {
    std::printf("\nThe bench could not measure: %s\n", why.c_str());
    std::exit(1);
}

void progress(const char* text) {
    std::printf("%s", text);
    std::fflush(stdout);
}

std::size_t indexOf(const std::string& who, const std::string& what) {
    for (std::size_t i = 0; i < subjects().size(); ++i)
        if (subjects()[i].who == who && subjects()[i].what == what) return i;
    giveUp("no " + who + " " + what + " in the table");
}

// The first screen and the menu are the same in every TASTO case: its drill stands for
// them, beside gtypist's.
std::vector<std::size_t> startedCold() {
    return {indexOf("TASTO", "drill"), indexOf("gtypist", "drill")};
}

// Each round starts with the next program, so none is always first after a pause.
Measurements measure(int roundCount) {
    const std::vector<Subject>& all = subjects();
    Measurements m;
    m.rounds.resize(all.size());
    m.coldScreens.resize(all.size());
    std::string failure;
    progress("rounds:");
    for (int round = 0; round < roundCount; ++round) {
        std::vector<std::chrono::milliseconds> gaps =
            humanPace(static_cast<unsigned>(round) + 1, keysPerRound);
        for (std::size_t i = 0; i < all.size(); ++i) {
            std::size_t subject = (i + static_cast<std::size_t>(round)) % all.size();
            auto figures = measureRound(all[subject], gaps, failure);
            if (!figures) giveUp(failure);
            m.rounds[subject].push_back(*figures);
        }
        std::vector<std::size_t> cold = startedCold();
        for (std::size_t i = 0; i < cold.size(); ++i) {
            std::size_t subject = cold[(i + static_cast<std::size_t>(round)) % cold.size()];
            auto ms = coldFirstScreen(all[subject], failure);
            if (!ms) giveUp(failure);
            m.coldScreens[subject].push_back(*ms);
        }
        auto journaled = journaledDrill(failure);
        if (!journaled) giveUp(failure);
        m.journaledPeak.push_back(journaled->tutorPeak);
        m.journalProgramPeak.push_back(journaled->programPeak);
        m.journalProgramLife.push_back(journaled->programLife);
        progress((" " + std::to_string(round + 1)).c_str());
    }
    progress(", allocations");
    for (const Subject& subject : all) {
        auto counted = allocationsPerKey(subject, humanPace(0, keysPerRound), steadyFrom, failure);
        if (!counted) giveUp(failure);
        m.allocations.push_back(*counted);
    }
    progress(", signals");
    for (int round = 0; round < roundCount; ++round) {
        auto figures = measureSignals(failure);
        if (!figures) giveUp(failure);
        m.signals.push_back(*figures);
    }
    progress("\n\n");
    return m;
}

template <class Record>
Rounds each(const std::vector<Record>& rounds, double Record::*figure) {
    Rounds values;
    for (const Record& r : rounds) values.push_back(r.*figure);
    return values;
}

// Round by round, so that each ratio compares programs measured moments apart.
Rounds ratios(const Rounds& of, const Rounds& to) {
    Rounds values;
    for (std::size_t i = 0; i < of.size(); ++i) values.push_back(of[i] / to[i]);
    return values;
}

using FigureOf = double RoundFigures::*;

struct FigureRow {
    const char* label;
    int decimals;
    FigureOf figure;
};

const FigureRow figureRows[] = {
    {"bytes per key", 0, &RoundFigures::bytesPerKey},
    {"CPU per key, us", 1, &RoundFigures::cpuPerKey},
    {"latency, us", 0, &RoundFigures::latency},
    {"first screen, ms", 2, &RoundFigures::firstScreen},
    {"menu memory, MB", 2, &RoundFigures::menuMemory},
    {"peak memory, MB", 2, &RoundFigures::peakMemory},
    {"idle CPU, us/s", 1, &RoundFigures::idleCpu},
};

void printFigures(const Measurements& m) {
    const std::vector<Subject>& all = subjects();
    FigureTable table;
    for (const Subject& subject : all) table.column(subject.who, subject.what);
    for (const FigureRow& row : figureRows) {
        std::vector<Rounds> perSubject;
        for (const auto& rounds : m.rounds) perSubject.push_back(each(rounds, row.figure));
        table.row(row.label, row.decimals, perSubject);
    }
    table.row("cold screen, ms", 2, m.coldScreens);
    // Beside the drill's column, as the tutor's own peak is.
    auto inDrillColumn = [&](const Rounds& rounds) {
        std::vector<Rounds> column(all.size());
        column[indexOf("TASTO", "drill")] = rounds;
        return column;
    };
    table.row("journaled, MB", 2, inDrillColumn(m.journaledPeak));
    table.row("journal prog, MB", 2, inDrillColumn(m.journalProgramPeak));
    table.row("journal prog, ms", 1, inDrillColumn(m.journalProgramLife));
    table.row("heap allocs/key", 0, m.allocations);
    table.print();
    std::printf(
        "latency: from a key to the first byte of the answer; menu memory: the peak\n"
        "until the menu waits; idle CPU: waiting on the menu; cold screen: the first\n"
        "screen from a fresh copy of the program's file written to the disk and dropped\n"
        "from the page cache (its shared libraries stay cached); journaled: the peak of\n"
        "the tutor's process over a whole drill, results shown and the journal written,\n"
        "back at the menu; journal prog: the peak and life of the journal's program the\n"
        "tutor started to write that drill, a process of its own the machine pays for; heap\n"
        "allocations: one run with a counter preloaded, keys %d-%d, the range over\n"
        "those keys.\n\n",
        steadyFrom, keysPerRound);
}

void printSignals(const Measurements& m) {
    std::printf(
        "TASTO's error signal in the drill, sounded into ALSA's file plugin on a FIFO:\n"
        "from the wrong key to the first samples written to the device\n");
    FigureTable table;
    table.column("first", "screen, ms");
    table.column("first", "signal, ms");
    table.column("later", "signal, ms");
    table.column("peak", "memory, MB");
    table.row(
        "TASTO drill", 2,
        {each(m.signals, &SignalFigures::firstScreen), each(m.signals, &SignalFigures::firstSignal),
         each(m.signals, &SignalFigures::laterSignal),
         each(m.signals, &SignalFigures::peakMemory)});
    table.print();
    std::printf("\n");
}

// A ratio of every TASTO case to a peer, each in its own rounds.
std::vector<Target> ratioTargets(const Measurements& m, const char* what, FigureOf figure,
                                 std::size_t peer, const char* peerName, double limit) {
    std::vector<Target> targets;
    for (std::size_t i = 0; i < subjects().size(); ++i) {
        if (!subjects()[i].isTasto()) continue;
        targets.push_back({std::string(what) + ", " + subjects()[i].what + " / " + peerName,
                           ratios(each(m.rounds[i], figure), each(m.rounds[peer], figure)),
                           Bound::atMost, limit, "x", 2});
    }
    return targets;
}

// The same figure of every TASTO case, all rounds together: where the cases differ only
// after the measured moment, as the first screen and the menu are the same for each.
Rounds pooled(const Measurements& m, FigureOf figure, std::size_t over = SIZE_MAX) {
    Rounds values;
    for (std::size_t i = 0; i < subjects().size(); ++i) {
        if (!subjects()[i].isTasto()) continue;
        Rounds own = each(m.rounds[i], figure);
        if (over != SIZE_MAX) own = ratios(own, each(m.rounds[over], figure));
        values.insert(values.end(), own.begin(), own.end());
    }
    return values;
}

void printVerdicts(const Measurements& m) {
    const std::size_t drill = indexOf("TASTO", "drill"), gtypist = indexOf("gtypist", "drill"),
                      floor = indexOf("floor", "");
    const FigureOf cpu = &RoundFigures::cpuPerKey;

    std::vector<Target> targets = ratioTargets(m, "CPU per key", cpu, floor, "floor", 1.2);
    for (Target& t : ratioTargets(m, "CPU per key", cpu, gtypist, "gtypist", 0.55))
        targets.push_back(t);
    targets.push_back({"bytes per drill key", each(m.rounds[drill], &RoundFigures::bytesPerKey),
                       Bound::atMost, 60, "", 0});
    for (Target& t : ratioTargets(m, "latency", &RoundFigures::latency, gtypist, "gtypist", 0.9))
        targets.push_back(t);
    targets.push_back({"first screen, TASTO / gtypist",
                       pooled(m, &RoundFigures::firstScreen, gtypist), Bound::atMost, 0.8, "x", 2});
    targets.push_back({"cold first screen, TASTO / gtypist",
                       ratios(m.coldScreens[drill], m.coldScreens[gtypist]), Bound::atMost, 0.9,
                       "x", 2});
    targets.push_back({"menu memory, TASTO / gtypist",
                       pooled(m, &RoundFigures::menuMemory, gtypist), Bound::atMost, 1.0, "x", 2});
    targets.push_back({"journaled drill memory / gtypist's",
                       ratios(m.journaledPeak, each(m.rounds[gtypist], &RoundFigures::peakMemory)),
                       Bound::atMost, 1.15, "x", 2});
    targets.push_back({"idle CPU on menu, us/s, every round", pooled(m, &RoundFigures::idleCpu),
                       Bound::atMost, 0, "", 1, true});
    targets.push_back({"heap allocs per drill key, every key", m.allocations[drill], Bound::atMost,
                       0, "", 0, true});
    Rounds lag;
    for (const SignalFigures& s : m.signals) lag.push_back(s.firstSignal - s.laterSignal);
    targets.push_back(
        {"first signal's lag over a later, ms", lag, Bound::atMost, firstSignalLagMs, "", 2});
    printTargets(targets);
}

}  // namespace

}  // namespace tasto::bench

int main(int argc, char** argv) {
    using namespace tasto::bench;
    int rounds = 5;
    if (argc == 3 && std::strcmp(argv[1], "--rounds") == 0) rounds = std::atoi(argv[2]);
    if ((argc != 1 && argc != 3) || rounds < 1) {
        std::fprintf(stderr, "usage: side_by_side [--rounds N]\n");
        return 2;
    }
    std::printf(
        "TASTO side by side with gtypist (its drill Q1, -t -q: the terminal's cursor,\n"
        "no beeps) and a floor program (raw mode, one poll, one read, one write of 80\n"
        "bytes a key); %d rounds, the programs interleaved, each typing %d keys the\n"
        "screen asks for, one every 80-100 ms. Figures: the median of the rounds, the\n"
        "lowest-highest round below.\n\n",
        rounds, keysPerRound);
    Measurements m = measure(rounds);
    printFigures(m);
    printSignals(m);
    printVerdicts(m);
}
