#include <gtest/gtest.h>

#include "support/session.h"

namespace tasto::test {
namespace {

Session atMenu() {
    Session run = Session::fresh();
    run.keys("\r");
    return run;
}

TEST(MainMenu, DrawsFramesCaptionsAndMenuLines) {
    Session run = atMenu();
    EXPECT_EQ(run.text(1, 1, 1), "╔");
    EXPECT_EQ(run.text(79, 25, 1), "╝");
    // The four boxes are double too, their captions over the top edges.
    EXPECT_EQ(run.row(3),
              "║ ╔══════════════< Uvod >══════════════╗╔═══════════< Lekcije >════════════╗  ║");
    EXPECT_EQ(run.row(11),
              "║ ╚════════════════════════════════════╝║                                  ║  ║");
    EXPECT_EQ(run.row(12),
              "║ ╔═════════════< Vježbe >═════════════╗║                                  ║  ║");
    EXPECT_EQ(run.row(14),
              "║ ║ ► Odabrana slova                   ║╚══════════════════════════════════╝  ║");
    EXPECT_EQ(run.row(15),
              "║ ║ ► Samo mala slova                  ║╔═══════════< Stanje >═════════════╗  ║");
    EXPECT_EQ(run.row(23),
              "║ ╚════════════════════════════════════╝╚══════════════════════════════════╝  ║");
    EXPECT_EQ(run.text(29, 1, 23), "< TASTO - verzija 1.0 >");
    EXPECT_EQ(run.text(18, 3, 8), "< Uvod >");
    EXPECT_EQ(run.text(17, 12, 10), "< Vježbe >");
    EXPECT_EQ(run.text(53, 3, 11), "< Lekcije >");
    EXPECT_EQ(run.text(53, 15, 10), "< Stanje >");
    EXPECT_EQ(run.text(5, 5, 26), "► A što je uopće \"TASTO\" ?");
    EXPECT_EQ(run.text(43, 5, 12), "► 0. lekcija");
    EXPECT_EQ(run.text(43, 10, 12), "► 5. lekcija");
    EXPECT_EQ(run.text(43, 17, 27), "► Zvučni signali: Uključeno");
    EXPECT_EQ(run.text(43, 18, 27), "► Mjerač brzine:  Uključeno");
    EXPECT_EQ(run.text(43, 19, 28), "► Nova boja ?     (boja 1/6)");
    EXPECT_EQ(run.text(14, 25, 52), "< Odaberite opciju pritiskom na osvijetljeno slovo >");
}

TEST(MainMenu, HotkeysAreAccentedAndTheRestInTheTextColour) {
    Session run = atMenu();
    EXPECT_EQ(run.cell(5, 15).foreground, 14);  // marker
    EXPECT_EQ(run.cell(7, 15).foreground, 14);  // S
    EXPECT_EQ(run.cell(8, 15).foreground, 15);  // amo
    EXPECT_EQ(run.cell(8, 15).background, 1);
    EXPECT_EQ(run.cell(61, 17).foreground, 15);  // switch state
    EXPECT_EQ(run.cell(1, 1).foreground, 15);    // frame
}

TEST(MainMenu, SwitchesFlipAndShowAtOnce) {
    Session run = atMenu();
    run.keys("z");
    EXPECT_EQ(run.text(61, 17, 10), "Isključeno");
    run.keys("Z");
    EXPECT_EQ(run.text(61, 17, 10), "Uključeno ");
    run.keys("m");
    EXPECT_EQ(run.text(61, 18, 10), "Isključeno");
}

TEST(MainMenu, ColourSchemesCycleThroughSixAndBack) {
    struct Scheme {
        int number, text, accent, background;
    };
    const Scheme expected[] = {{2, 15, 14, 0}, {3, 15, 9, 0}, {4, 15, 10, 0},
                               {5, 15, 11, 0}, {6, 0, 1, 7},  {1, 15, 14, 1}};
    Session run = atMenu();
    for (const Scheme& s : expected) {
        run.keys("n");
        EXPECT_EQ(run.text(45, 19, 26),
                  "Nova boja ?     (boja " + std::to_string(s.number) + "/6)");
        EXPECT_EQ(run.cell(1, 1).foreground, s.text) << s.number;
        EXPECT_EQ(run.cell(29, 1).foreground, s.accent) << s.number;
        EXPECT_EQ(run.cell(30, 10).background, s.background) << s.number;
    }
}

TEST(MainMenu, IgnoresKeysOutsideTheHotkeys) {
    Session run = atMenu();
    int before = run.changedFrames();
    run.keys("qx \r").extendedKey(72);
    EXPECT_EQ(run.changedFrames(), before);
    EXPECT_FALSE(run.ended());
}

TEST(MainMenu, PageUpsSecondCodeActsAsExit) {
    Session run = atMenu();
    run.extendedKey(73);
    EXPECT_EQ(run.text(18, 7, 20), "Hvala Vam što ste ko");
}

}  // namespace
}  // namespace tasto::test
