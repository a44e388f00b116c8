#include "journaled_drill.h"

#include <filesystem>
#include <fstream>

#include "driven_program.h"
#include "round.h"
#include "support/temp_directory.h"

namespace tasto::bench {

namespace {

namespace fs = std::filesystem;

constexpr int drillKeys = 35;

bool resultsShown(const VtermScreen& s) {
    return s.shows("Broj grešaka:");
}

// The tutor in an installed tree of its own, whose journal's program is the probe that runs
// the real one and notes what it cost.
bool probedTree(const fs::path& root, const fs::path& tutor) {
    std::error_code error;
    fs::create_directories(root / "bin", error);
    fs::create_directories(root / "libexec" / "tasto", error);
    fs::copy_file(tutor, root / "bin" / "tasto", error);
    if (!error) fs::copy_file(JOURNAL_PROGRAM_PROBE, root / "libexec/tasto/tasto-journal", error);
    return !error;
}

}  // namespace

std::optional<JournaledDrill> journaledDrill(std::string& failure) {
    test::TempDirectory data("tasto-bench-journal");
    fs::path journal = data.path() / "journal.sqlite3";
    Subject drill = tastoDrill();
    if (!probedTree(data.path(), drill.program)) {
        failure = "no tree for the journaled drill in " + data.path().string();
        return std::nullopt;
    }
    drill.program = data.path() / "bin" / "tasto";
    JournaledDrill figures;
    {
        DrivenProgram program(drill, {"TASTO_JOURNAL=" + journal.string()});
        // Answering the question to go on with N leads back to the menu.
        const Way backToMenu = {{"n", drill.toMenu.back().shows}};
        bool done = program.healthy() && program.follow(drill.toMenu) &&
                    program.follow(drill.toTyping) &&
                    program.typeExpectedKeys(humanPace(2, drillKeys), [](const KeyAnswer&) {}) &&
                    program.follow({{"", resultsShown}}) && program.follow(backToMenu);
        if (!done) {
            failure = *program.failure;
            return std::nullopt;
        }
        figures.tutorPeak = program.peakMemory() / (1024 * 1024);
    }
    if (!fs::exists(journal)) {
        failure = "TASTO wrote no journal";
        return std::nullopt;
    }
    std::ifstream runs(data.path() / "libexec" / "tasto" / "runs.txt");
    long kilobytes = 0;
    long long lifeMicroseconds = 0;
    if (!(runs >> kilobytes >> lifeMicroseconds)) {
        failure = "the journal's program left no figures";
        return std::nullopt;
    }
    figures.programPeak = static_cast<double>(kilobytes) / 1024;
    figures.programLife = static_cast<double>(lifeMicroseconds) / 1000;
    return figures;
}

}  // namespace tasto::bench
