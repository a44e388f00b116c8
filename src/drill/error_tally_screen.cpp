#include "drill/error_tally_screen.h"

#include <cstdint>
#include <vector>

#include "dos/character_classes.h"
#include "drill/character_drill.h"
#include "exercise/error_tally.h"
#include "screen/screenkit.h"

namespace tasto {

namespace {

constexpr int entriesPerColumn = 11;
constexpr int entryColumnWidth = 7;

// The letters fill at most three columns of their boxes; the digits stand in one column,
// and the signs in three beside it.
static_assert(lowercaseClass.size() <= 3 * entriesPerColumn);
static_assert(uppercaseClass.size() <= 3 * entriesPerColumn);
static_assert(digitClass.size() <= entriesPerColumn);
static_assert(signClass.size() <= 3 * entriesPerColumn);

void writeCount(uint8_t count) {
    if (count == 0) {
        useTextColour();
    } else if (count < 10) {
        setForeground(colour::lightRed);
    } else {
        useBlinkingTextColour();
        setBackground(colour::red);
    }
    writeNumber(count);
    if (count >= 10) useSchemeBackground();
}

// Every member, counts of 0 too, eleven to a column from row 6.
void listClass(const CharSet& members, int baseColumn) {
    int line = 0;
    int offset = 0;
    for (char code : members.listed()) {
        if (++line == entriesPerColumn + 1) {
            line = 1;
            offset += entryColumnWidth;
        }
        moveCursor(baseColumn + offset, line + 5);
        useAccentColour();
        useSchemeBackground();
        writeChar(static_cast<uint8_t>(code));
        writeChar(' ');
        writeCount(runState().errorTally.count(static_cast<uint8_t>(code)));
    }
    useTextColour();
}

TextView tallyFoot() {
    return runState().errorTally.noErrorData
               ? "< ESC - izlaz >"_cp
               : "< SPACE - vježbanje na greškama >  < ESC - izlaz >"_cp;
}

void drawTallyScreen() {
    bool haveData = !runState().errorTally.noErrorData;
    drawScreenOutline(tallyFoot());
    writeMenuItem(3, 3, "Popis znakova sa pripadnim brojem grešaka:"_cp);
    drawDoubleFrame(3, 5, 24, 17);
    drawDoubleFrame(25, 5, 46, 17);
    drawDoubleFrame(47, 5, 77, 17);
    useAccentColour();
    moveCursor(7, 5);
    writeText("< Mala slova >"_cp);
    moveCursor(28, 5);
    writeText("< Velika slova >"_cp);
    moveCursor(53, 5);
    writeText("< Brojevi i dr. >"_cp);
    listClass(lowercaseClass, 6);
    listClass(uppercaseClass, 28);
    listClass(digitClass, 50);
    listClass(signClass, 57);
    useAccentColour();
    writeCentred(19, haveData ? "Za brisanje podataka o greškama pritisnite F10"_cp
                              : "Nema podataka o greškama"_cp);
    useTextColour();
    parkCursor();
}

// The characters with errors, as they stand when the practice starts; errors made during
// it are charged as always but do not change what it deals. The blank is in no class and
// so never dealt.
CharSet errorPracticeSet() {
    CharSet practice;
    for (int code = ErrorTally::firstCode; code <= 255; ++code) {
        auto c = static_cast<uint8_t>(code);
        if (runState().errorTally.count(c) != 0 && inAnyCharacterClass(c)) practice.add(c);
    }
    return practice;
}

}  // namespace

void showErrorTally() {
    for (;;) {
        drawTallyScreen();
        // F10 arrives as 0 and 68; only the 68 is taken, so an upper-case D clears too.
        std::vector<KeySpot> spots = footSpots(tallyFoot());
        uint8_t code = runState().errorTally.noErrorData
                           ? waitForKeyIn({key::escape, key::f10}, spots)
                           : waitForKeyIn({key::escape, key::space, key::f10}, spots);
        if (code == key::escape) return;
        if (code == key::f10) {
            clearErrorTally();
            continue;
        }
        CharSet practice = errorPracticeSet();
        if (!practice.isEmpty()) runCharacterDrill(errorPracticeDrill(practice));
        return;
    }
}

}  // namespace tasto
