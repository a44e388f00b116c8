#include "journal/journal_location.h"

#include <cstdlib>

namespace tasto {

std::string userDataDirectory(const EnvironmentLookup& environment) {
    // A relative XDG_DATA_HOME is not valid and is passed over, as the XDG rules say.
    std::string data = environment("XDG_DATA_HOME");
    if (data.empty() || data.front() != '/') {
        std::string home = environment("HOME");
        if (home.empty()) return {};
        data = home + "/.local/share";
    }
    return data + "/tasto";
}

std::optional<JournalLocation> journalLocation(const EnvironmentLookup& environment) {
    std::string chosen = environment("TASTO_JOURNAL");
    if (chosen == "off") return std::nullopt;
    if (!chosen.empty()) return JournalLocation{chosen, false};
    std::string directory = userDataDirectory(environment);
    if (directory.empty()) return JournalLocation{"", false};
    return JournalLocation{directory + "/journal.sqlite3", true};
}

EnvironmentLookup processEnvironment() {
    return [](const std::string& name) {
        const char* value = std::getenv(name.c_str());
        return value ? std::string(value) : std::string();
    };
}

}  // namespace tasto
