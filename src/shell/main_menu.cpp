#include "shell/main_menu.h"

#include <array>
#include <string>

#include "drill/character_classes.h"
#include "drill/character_drill.h"
#include "drill/error_tally_screen.h"
#include "guides/clock_screen.h"
#include "guides/finger_chart.h"
#include "guides/guide_pages.h"
#include "lessons/lesson_screen.h"
#include "lessons/own_letters.h"
#include "password/password_screen.h"
#include "screen/screenkit.h"
#include "shell/closing_screen.h"
#include "text/sentence_exercise.h"
#include "text/speed_test.h"

namespace tasto {

namespace {

struct MenuLine {
    int column;
    int row;
    std::string_view text;
};

constexpr std::array<MenuLine, 13> fixedLines = {{
    {5, 5, "A što je uopće \"TASTO\" ?"_cp},
    {5, 6, "Upute za rad"_cp},
    {5, 7, "Položaj prstiju"_cp},
    {5, 9, "Lozinka"_cp},
    {5, 14, "Odabrana slova"_cp},
    {5, 15, "Samo mala slova"_cp},
    {5, 16, "Velika i mala slova"_cp},
    {5, 17, "Brojevi i slova"_cp},
    {5, 18, "Cijele rečenice"_cp},
    {5, 19, "Koliko brzo tipkam ?"_cp},
    {5, 21, "Greške - vježba"_cp},
    {43, 20, "Točno vrijeme"_cp},
    {43, 21, "Izlaz iz programa"_cp},
}};

std::string_view switchState(bool on) {
    return on ? "Uključeno"_cp : "Isključeno"_cp;
}

std::string colourLine() {
    return std::string("Nova boja ?     (boja ") + std::to_string(colourState.schemeNumber) + "/" +
           std::to_string(colourSchemeCount) + ")";
}

void drawMainMenu() {
    clearWindow();
    useTextColour();
    drawDoubleFrame(1, 1, 79, 25);
    drawSingleFrame(3, 3, 40, 11);
    drawSingleFrame(3, 12, 40, 23);
    drawSingleFrame(41, 3, 76, 14);
    drawSingleFrame(41, 15, 76, 23);
    useAccentColour();
    writeCentred(1, programHeader);
    moveCursor(18, 3);
    writeText("< Uvod >");
    moveCursor(17, 12);
    writeText("< Vježbe >"_cp);
    moveCursor(53, 3);
    writeText("< Lekcije >");
    moveCursor(53, 15);
    writeText("< Stanje >");
    writeCentred(25, "< Odaberite opciju pritiskom na osvijetljeno slovo >");
    for (const MenuLine& line : fixedLines) writeMenuItem(line.column, line.row, line.text);
    for (char lesson = '0'; lesson <= '5'; ++lesson)
        writeMenuItem(43, 5 + (lesson - '0'), std::string(1, lesson) + ". lekcija");
    writeMenuItem(43, 17, "Zvučni signali: "_cp);
    writeText(switchState(settings.soundSignalsOn));
    writeMenuItem(43, 18, "Mjerač brzine:  "_cp);
    writeText(switchState(settings.speedMeterOn));
    writeMenuItem(43, 19, colourLine());
}

}  // namespace

void showMainMenu() {
    for (;;) {
        drawMainMenu();
        switch (uint8_t choice = readMenuKey()) {
            case 'L':
                showPasswordScreen();
                break;
            case 'O':
                chooseOwnLetters();
                break;
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5': {
                // A fresh copy on every choice: the lesson always starts from the table.
                const Lesson& lesson = lessonTable[static_cast<std::size_t>(choice - '0')];
                phraseSets = lesson.phrases;
                showLesson(lesson.name, phraseSets);
                break;
            }
            case 'S':
                runCharacterDrill(generalDrill(lowercaseClass, "Samo mala slova"_cp));
                break;
            case 'V': {
                CharSet letters = uppercaseClass;
                letters.unionWith(lowercaseClass);
                runCharacterDrill(generalDrill(letters, "Velika i mala slova"_cp));
                break;
            }
            case 'B': {
                CharSet lettersAndDigits = lowercaseClass;
                lettersAndDigits.unionWith(uppercaseClass);
                lettersAndDigits.unionWith(digitClass);
                runCharacterDrill(generalDrill(lettersAndDigits, "Brojevi i slova"_cp));
                break;
            }
            case 'C':
                showTextPractice();
                break;
            case 'K':
                showSpeedTest();
                break;
            case 'G':
                showErrorTally();
                break;
            case 'A':
                showAboutPages();
                break;
            case 'U':
                showInstructions();
                break;
            case 'P':
                showFingerChart();
                break;
            case 'T':
                showClock();
                break;
            case 'Z':
                toggleSoundSignals();
                break;
            case 'M':
                toggleSpeedMeter();
                break;
            case 'N':
                cycleColourScheme();
                break;
            case 'I':
                showClosingScreen();
            default:
                // Screens not built yet take their key and the menu is drawn again.
                break;
        }
    }
}

}  // namespace tasto
