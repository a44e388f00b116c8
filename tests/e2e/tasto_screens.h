#pragma once
// The program's screens as the end-to-end tests wait for them. A frame comes in one write
// but may be read in pieces, so each screen counts as shown only once what its frame draws
// last has come too.

#include <gtest/gtest.h>

#include <string>

#include "e2e/pty_session.h"

namespace tasto::test {

// The title screen, its top-left corner moved by the offsets in a larger terminal: the
// credit line, and the frame's bottom-right corner, the frame's last cell.
inline bool titleShownAt(const VtermScreen& s, int columnOffset, int rowOffset) {
    return s.showsAt(23 + columnOffset, 18 + rowOffset, "Program za učenje slijepog tipkanja") &&
           s.cell(79 + columnOffset, 25 + rowOffset).glyph == U'╝';
}

inline bool titleShown(const VtermScreen& s) {
    return titleShownAt(s, 0, 0);
}

// The menu's footer on the last row comes last in its frame.
inline bool mainMenuShown(const VtermScreen& s) {
    return s.shows("< Vježbe >") &&
           s.text(1, 25, 80).find("< Odaberite opciju pritiskom na osvijetljeno slovo >") !=
               std::string::npos;
}

inline bool closingScreenShown(const VtermScreen& s) {
    return s.shows("Hvala Vam što ste koristili program") &&
           s.shows("< Pritisnite bilo koju tipku za izlaz>");
}

// From the main menu through the start prompt of the lowercase drill (menu key S) to its
// dealt line, ready for the first key.
inline void startLowercaseDrill(PtySession& run) {
    run.send("s");
    ASSERT_TRUE(run.waitUntil(
        [](const VtermScreen& s) { return s.shows("Za početak pritisnite <SPACE> !"); }));
    run.send(" ");
    ASSERT_TRUE(run.waitUntil(
        [](const VtermScreen& s) { return s.shows("Iza svaka 3 znaka stavite razmak"); }));
}

// From the title screen to the main menu with the signals switched off, so that no error
// signal is to be waited out.
inline void toMenuWithoutSignals(PtySession& run) {
    ASSERT_TRUE(run.waitUntil(titleShown)) << run.output();
    run.send("\r");
    ASSERT_TRUE(run.waitUntil(mainMenuShown));
    run.send("z");
    ASSERT_TRUE(
        run.waitUntil([](const VtermScreen& s) { return s.shows("Zvučni signali: Isključeno"); }));
}

// The 35 characters the drill dealt: position p stands at column 2p + 3 of row 8.
inline std::string dealtLine(PtySession& run) {
    std::string dealt;
    for (int position = 1; position <= 35; ++position)
        dealt += run.screen().text(2 * position + 3, 8, 1);
    return dealt;
}

// From the start prompt of the lowercase drill through its line typed back as dealt to its
// results.
inline void typeDrillToItsResults(PtySession& run) {
    ASSERT_NO_FATAL_FAILURE(startLowercaseDrill(run));
    run.send(dealtLine(run));
    ASSERT_TRUE(
        run.waitUntil([](const VtermScreen& s) { return s.shows("Broj grešaka:      0"); }));
}

// From an exercise's results, not going on, back to the menu and out of the program.
inline void leaveFromResults(PtySession& run) {
    run.send("n");
    ASSERT_TRUE(run.waitUntil(mainMenuShown));
    run.send("i");
    ASSERT_TRUE(run.waitUntil(closingScreenShown));
    run.send("x");
    ASSERT_TRUE(exitedWith(run.waitForExit(), 0));
}

// From the title screen through a lowercase drill typed back as dealt, its results, and
// the way out of the program.
inline void practiseOneDrill(PtySession& run) {
    ASSERT_TRUE(run.waitUntil(titleShown)) << run.output();
    run.send("\r");
    ASSERT_TRUE(run.waitUntil(mainMenuShown));
    ASSERT_NO_FATAL_FAILURE(typeDrillToItsResults(run));
    ASSERT_NO_FATAL_FAILURE(leaveFromResults(run));
}

}  // namespace tasto::test
