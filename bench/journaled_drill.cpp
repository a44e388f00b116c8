#include "journaled_drill.h"

#include <filesystem>

#include "driven_program.h"
#include "round.h"
#include "support/temp_directory.h"

namespace tasto::bench {

namespace {

constexpr int drillKeys = 35;

bool resultsShown(const VtermScreen& s) {
    return s.shows("Broj grešaka:");
}

}  // namespace

std::optional<double> peakMemoryAfterJournaledDrill(std::string& failure) {
    test::TempDirectory data("tasto-bench-journal");
    std::filesystem::path journal = data.path() / "journal.sqlite3";
    const Subject& drill = tastoDrill();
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
    if (!std::filesystem::exists(journal)) {
        failure = "TASTO wrote no journal";
        return std::nullopt;
    }
    return program.peakMemory() / (1024 * 1024);
}

}  // namespace tasto::bench
