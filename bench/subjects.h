#pragma once
// The programs measured side by side, each as a user meets it: how it starts, which screen
// it waits on, the keys that lead to its typing and the key its screen expects next. A
// new case is one more entry in the table.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/vterm_screen.h"

namespace tasto::bench {

using test::VtermScreen;
using ScreenTest = std::function<bool(const VtermScreen&)>;

// A key, and what the screen shows once the program has answered it.
struct Step {
    std::string key;
    ScreenTest shows;
};
using Way = std::vector<Step>;

// Where the program echoes the typed keys: the first at `column`, `row`, each next one
// `stride` columns on.
struct Echo {
    int column;
    int row;
    int stride;
};

struct Subject {
    // Who and which case, each at most eleven columns: the tables' two heading lines.
    std::string who;
    std::string what;
    std::filesystem::path program;
    std::vector<std::string> arguments = {};
    ScreenTest firstScreen;  // the whole first screen is shown
    Way toMenu = {};         // from the first screen to the menu it waits on
    Way toTyping = {};       // from the menu to the first typed key
    // The key the screen asks for at the typed position, 1 up; UTF-8.
    std::function<std::string(const VtermScreen&, int position)> expectedKey;
    // None where the keys leave no trace to check.
    std::optional<Echo> echo = std::nullopt;

    bool isTasto() const { return who == "TASTO"; }
};

// TASTO's character drill, text exercise and speed test, gtypist's first drill, and the
// floor program.
const std::vector<Subject>& subjects();
// The first of them, where the first signal and the allocations are measured.
const Subject& tastoDrill();

}  // namespace tasto::bench
