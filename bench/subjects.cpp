#include "subjects.h"

namespace tasto::bench {

namespace {

// What the peers are given to type where any key will do: gtypist's own first drill.
const std::string freeText = "asdf ;lkj asdf ;lkj asdf ;lkj asdf ;lkj asdf ;lkj asdf ;lkj ";

std::string freeKey(const VtermScreen&, int position) {
    return freeText.substr(static_cast<std::size_t>(position - 1) % freeText.size(), 1);
}

ScreenTest showing(std::string utf8) {
    return [utf8](const VtermScreen& s) { return s.shows(utf8); };
}

bool tastoTitle(const VtermScreen& s) {
    return s.showsAt(23, 18, "Program za učenje slijepog tipkanja") &&
           s.showsAt(21, 25, "< Enter - nastavak >") && s.cell(79, 25).glyph == U'╝';
}

bool tastoMenu(const VtermScreen& s) {
    return s.shows("(boja 1/6)") && s.shows("< Odaberite opciju");
}

// The dealt line: position p at column 2p + 3 of row 8.
std::string dealtKey(const VtermScreen& s, int position) {
    return s.text(2 * position + 3, 8, 1);
}

// The line being copied stands on row 9 from column 10.
std::string sentenceKey(const VtermScreen& s, int position) {
    return s.text(9 + position, 9, 1);
}

bool gtypistMenu(const VtermScreen& s) {
    return s.shows("Lesson Q5") && s.showsAt(1, 25, "Use arrowed keys");
}

bool gtypistDrill(const VtermScreen& s) {
    return s.shows("(1) Try this:") && s.showsAt(1, 4, "asdf ;lkj") && s.showsAt(71, 25, "Drill");
}

// gtypist echoes each key on the row below the drill's, so the cursor stands under the
// character it expects.
std::string gtypistKey(const VtermScreen& s, int) {
    return s.text(s.cursorColumn(), s.cursorRow() - 1, 1);
}

bool floorPage(const VtermScreen& s) {
    return s.showsAt(1, 25, std::string(80, '.'));
}

const Way tastoToMenu = {{"\r", tastoMenu}};

}  // namespace

const std::vector<Subject>& subjects() {
    static const std::vector<Subject> table = {
        {.who = "TASTO",
         .what = "drill",
         .program = TASTO_BINARY,
         .firstScreen = tastoTitle,
         .toMenu = tastoToMenu,
         .toTyping = {{"s", showing("Za početak pritisnite <SPACE> !")},
                      {" ", showing("Iza svaka 3 znaka stavite razmak")}},
         .expectedKey = dealtKey,
         .echo = Echo{5, 14, 2}},
        {.who = "TASTO",
         .what = "text",
         .program = TASTO_BINARY,
         .firstScreen = tastoTitle,
         .toMenu = tastoToMenu,
         .toTyping = {{"c", showing("Unesite puno ime datoteke: ")},
                      {"ta001.txt\r", showing("Pritisnite space za početak vježbe !")},
                      {" ", showing("Prepišite doslovno slijedeće rečenice:")}},
         .expectedKey = sentenceKey,
         .echo = Echo{10, 15, 1}},
        {.who = "TASTO",
         .what = "speed",
         .program = TASTO_BINARY,
         .firstScreen = tastoTitle,
         .toMenu = tastoToMenu,
         .toTyping = {{"k", showing("Unesite tekst bilo koje duljine")},
                      {" ", showing("< Enter - završetak mjerenja >")}},
         .expectedKey = freeKey,
         .echo = Echo{10, 7, 1}},
        // The terminal's cursor, as TASTO has, instead of its own, which it blinks by
        // redrawing; and no beep should a key go wrong.
        {.who = "gtypist",
         .what = "drill",
         .program = "/usr/bin/gtypist",
         .arguments = {"-t", "-q", "-l", "_Q_MENU", "q.typ"},
         .firstScreen = gtypistMenu,
         .toTyping = {{"\r", showing("Welcome to lesson Q1.")},
                      {" ", showing("The HOME Keys.")},
                      {" ", showing("DRILL PATTERNS")},
                      {" ", gtypistDrill}},
         .expectedKey = gtypistKey,
         .echo = Echo{1, 5, 1}},
        {.who = "floor",
         .what = "",
         .program = FLOOR_BINARY,
         .firstScreen = floorPage,
         .expectedKey = freeKey},
    };
    return table;
}

const Subject& tastoDrill() {
    return subjects().front();
}

}  // namespace tasto::bench
