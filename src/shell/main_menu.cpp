#include "shell/main_menu.h"

#include <algorithm>
#include <array>
#include <string>

#include "dos/character_classes.h"
#include "drill/character_drill.h"
#include "drill/error_tally_screen.h"
#include "guides/clock_screen.h"
#include "guides/finger_chart.h"
#include "guides/guide_pages.h"
#include "lessons/lesson_screen.h"
#include "lessons/lesson_table.h"
#include "lessons/own_letters.h"
#include "password/password_screen.h"
#include "screen/screenkit.h"
#include "shell/closing_screen.h"
#include "text/sentence_exercise.h"
#include "text/speed_test.h"

namespace tasto {

namespace {

// One line of the menu: drawn at its cell with its hotkey highlighted, and run on that key.
struct MenuLine {
    // The highlighted first character of the label, upper case.
    uint8_t key;
    int column;
    int row;
    TextView label;
    void (*action)();
    // What the line shows after its label, in the text colour: a switch's state.
    Text (*state)() = nullptr;
};

struct MenuBox {
    int left, top, right, bottom;
    int captionColumn;
    TextView caption;
};

constexpr auto menuBoxes = std::to_array<MenuBox>({
    {3, 3, 40, 11, 18, "< Uvod >"_cp},
    {3, 12, 40, 23, 17, "< Vježbe >"_cp},
    {41, 3, 76, 14, 53, "< Lekcije >"_cp},
    {41, 15, 76, 23, 53, "< Stanje >"_cp},
});

// The general drills hand the drill the very text of their menu line as its title.
constexpr TextView lowercaseTitle = "Samo mala slova"_cp;
constexpr TextView bothCasesTitle = "Velika i mala slova"_cp;
constexpr TextView lettersAndDigitsTitle = "Brojevi i slova"_cp;

Text switchState(bool on) {
    return Text(on ? "Uključeno"_cp : "Isključeno"_cp);
}

// The Lekcije box: lesson n on row 5 + n, opened by the digit n. The lesson screen gets
// its own copy of the phrases, so every choice starts from the table.
template <std::size_t lesson>
constexpr MenuLine lessonLine(TextView label) {
    static_assert(lesson < lessonTable.size());
    return {static_cast<uint8_t>('0' + lesson), 43, 5 + static_cast<int>(lesson), label,
            [] { showLesson(lessonTable[lesson].name, lessonTable[lesson].phrases); }};
}

constexpr auto menuLines = std::to_array<MenuLine>({
    {'A', 5, 5, "A što je uopće \"TASTO\" ?"_cp, showAboutPages},
    {'U', 5, 6, "Upute za rad"_cp, showInstructions},
    {'P', 5, 7, "Položaj prstiju"_cp, showFingerChart},
    {'L', 5, 9, "Lozinka"_cp, showPasswordScreen},
    {'O', 5, 14, "Odabrana slova"_cp, chooseOwnLetters},
    {'S', 5, 15, lowercaseTitle,
     [] { runCharacterDrill(generalDrill(lowercaseClass, lowercaseTitle)); }},
    {'V', 5, 16, bothCasesTitle,
     [] {
         runCharacterDrill(
             generalDrill(CharSet::unionOf({uppercaseClass, lowercaseClass}), bothCasesTitle));
     }},
    {'B', 5, 17, lettersAndDigitsTitle,
     [] {
         runCharacterDrill(
             generalDrill(CharSet::unionOf({lowercaseClass, uppercaseClass, digitClass}),
                          lettersAndDigitsTitle));
     }},
    {'C', 5, 18, "Cijele rečenice"_cp, showTextPractice},
    {'K', 5, 19, "Koliko brzo tipkam ?"_cp, showSpeedTest},
    {'G', 5, 21, "Greške - vježba"_cp, showErrorTally},
    lessonLine<0>("0. lekcija"_cp),
    lessonLine<1>("1. lekcija"_cp),
    lessonLine<2>("2. lekcija"_cp),
    lessonLine<3>("3. lekcija"_cp),
    lessonLine<4>("4. lekcija"_cp),
    lessonLine<5>("5. lekcija"_cp),
    {'Z', 43, 17, "Zvučni signali: "_cp, toggleSoundSignals,
     [] { return switchState(runState().settings.soundSignalsOn); }},
    {'M', 43, 18, "Mjerač brzine:  "_cp, toggleSpeedMeter,
     [] { return switchState(runState().settings.speedMeterOn); }},
    {'N', 43, 19, "Nova boja ?     (boja "_cp, cycleColourScheme,
     [] {
         return decimalText(runState().colours.schemeNumber) + "/"_cp +
                decimalText(colourSchemeCount) + ")"_cp;
     }},
    {'T', 43, 20, "Točno vrijeme"_cp, showClock},
    {'I', 43, 21, "Izlaz iz programa"_cp, showClosingScreen},
});

constexpr bool everyLessonHasItsLine() {
    std::size_t lessonLines = 0;
    for (const MenuLine& line : menuLines) {
        if (line.key < '0' || line.key > '9') continue;
        std::size_t lesson = line.key - '0';
        if (lesson >= lessonTable.size() || !line.label.starts_with(lessonTable[lesson].name))
            return false;
        ++lessonLines;
    }
    return lessonLines == lessonTable.size();
}

constexpr bool keysAreTheHighlightedLetters() {
    for (const MenuLine& line : menuLines)
        if (line.label.empty() || key::upperCase(static_cast<uint8_t>(line.label[0])) != line.key)
            return false;
    for (std::size_t i = 0; i < menuLines.size(); ++i)
        for (std::size_t j = i + 1; j < menuLines.size(); ++j)
            if (menuLines[i].key == menuLines[j].key) return false;
    return true;
}

static_assert(everyLessonHasItsLine(), "one menu line for every lesson of the table");
static_assert(keysAreTheHighlightedLetters(), "each line is run by its own highlighted letter");

// The hotkeys an extended key reaches too, since the menu takes an extended key's second
// code as it takes any key's (PgUp, 0 and 73, is I; Shift+F1, 0 and 84, is T; Ctrl+Left, 0
// and 115, is s). A new line on a letter that an extended key gives would be opened by that
// key without anyone choosing it: the check below fails until the letter is listed here.
constexpr std::string_view hotkeysExtendedKeysReach = "AUPLOSVBCKG012ZMNTI";

constexpr bool extendedKeysReachTheListedHotkeysOnly() {
    std::size_t reached = 0;
    for (const MenuLine& line : menuLines) {
        bool byExtendedKey = false;
        for (unsigned code = 0; code < 256; ++code)
            byExtendedKey =
                byExtendedKey || (key::isExtendedCode(code) &&
                                  key::upperCase(static_cast<uint8_t>(code)) == line.key);
        bool listed =
            hotkeysExtendedKeysReach.find(static_cast<char>(line.key)) != std::string_view::npos;
        if (byExtendedKey != listed) return false;
        reached += listed;
    }
    return reached == hotkeysExtendedKeysReach.size();
}

static_assert(extendedKeysReachTheListedHotkeysOnly(),
              "the hotkeys that extended keys reach are those listed beside the menu");

constexpr auto menuHotkeys = [] {
    std::array<uint8_t, menuLines.size()> keys{};
    std::transform(menuLines.begin(), menuLines.end(), keys.begin(),
                   [](const MenuLine& line) { return line.key; });
    return keys;
}();

// Each line stands for its hotkey across the inside of its box; a line outside every box
// does not compile.
constexpr auto menuSpots = [] {
    std::array<KeySpot, menuLines.size()> spots{};
    std::transform(menuLines.begin(), menuLines.end(), spots.begin(), [](const MenuLine& line) {
        const MenuBox& box =
            *std::find_if(menuBoxes.begin(), menuBoxes.end(), [&](const MenuBox& b) {
                return b.left < line.column && line.column < b.right && b.top < line.row &&
                       line.row < b.bottom;
            });
        return KeySpot{box.left + 1, line.row, box.right - box.left - 1, line.key};
    });
    return spots;
}();

const MenuLine& lineOf(uint8_t key) {
    return *std::find_if(menuLines.begin(), menuLines.end(),
                         [&](const MenuLine& line) { return line.key == key; });
}

void drawMainMenu() {
    clearWindow();
    useTextColour();
    drawDoubleFrame(1, 1, 79, 25);
    for (const MenuBox& box : menuBoxes) drawDoubleFrame(box.left, box.top, box.right, box.bottom);
    useAccentColour();
    writeCentred(1, programHeader);
    for (const MenuBox& box : menuBoxes) {
        moveCursor(box.captionColumn, box.top);
        writeText(box.caption);
    }
    writeCentred(25, "< Odaberite opciju pritiskom na osvijetljeno slovo >"_cp);
    for (const MenuLine& line : menuLines) {
        writeMenuItem(line.column, line.row, line.label);
        if (line.state) writeText(line.state());
    }
}

}  // namespace

void showMainMenu() {
    for (;;) {
        drawMainMenu();
        lineOf(readMenuKey(menuHotkeys, menuSpots)).action();
    }
}

}  // namespace tasto
