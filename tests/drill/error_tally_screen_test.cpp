#include <gtest/gtest.h>

#include <set>

#include "drill_session.h"

namespace tasto::test {
namespace {

// Types a whole drill with one wrong key (Ctrl+A) at the first position that expects each
// of `charged`; returns the characters charged so.
std::set<std::string> typeChargingErrors(Session& run, const std::set<std::string>& charged) {
    std::set<std::string> hit;
    for (int position = 1; position <= drillPositions; ++position) {
        std::string expected = expectedAt(run, position);
        if (charged.count(expected) && !hit.count(expected)) {
            run.keys("\x01");
            hit.insert(expected);
        }
        run.keys(expected);
    }
    return hit;
}

TEST(ErrorTallyScreen, AfterStartUpHasNoDataAndListsEveryMemberAtZero) {
    Session run = Session::fresh();
    run.keys("\r").keys("g");
    EXPECT_EQ(run.text(29, 1, 23), "< TASTO - verzija 1.0 >");
    EXPECT_EQ(run.text(3, 3, 44), "► Popis znakova sa pripadnim brojem grešaka:");
    EXPECT_EQ(run.text(3, 5, 1), "╔");
    EXPECT_EQ(run.text(77, 17, 1), "╝");
    EXPECT_EQ(run.text(7, 5, 14), "< Mala slova >");
    EXPECT_EQ(run.text(28, 5, 16), "< Velika slova >");
    EXPECT_EQ(run.text(53, 5, 17), "< Brojevi i dr. >");
    EXPECT_EQ(run.text(28, 19, 24), "Nema podataka o greškama");
    EXPECT_EQ(run.text(33, 25, 15), "< ESC - izlaz >");
    EXPECT_EQ(run.text(18, 25, 14), "──────────────");

    struct Entry {
        int column, row;
        const char* text;
    };
    const Entry entries[] = {
        {6, 6, "a 0"},   {6, 16, "k 0"},  {13, 6, "l 0"},  {13, 16, "v 0"}, {20, 6, "w 0"},
        {20, 10, "ć 0"}, {20, 14, "š 0"}, {28, 6, "A 0"},  {28, 16, "K 0"}, {35, 6, "L 0"},
        {42, 10, "Ć 0"}, {42, 11, "Ž 0"}, {42, 14, "Š 0"}, {50, 6, "0 0"},  {50, 15, "9 0"},
        {57, 6, "! 0"},  {57, 16, "+ 0"}, {64, 6, ", 0"},  {64, 10, ": 0"}, {64, 16, "@ 0"},
        {71, 6, "[ 0"},  {71, 9, "_ 0"},  {71, 13, "§ 0"},
    };
    int listed = 0;
    for (int row = 6; row <= 16; ++row)
        for (int column : {6, 13, 20, 28, 35, 42, 50, 57, 64, 71})
            if (run.text(column + 1, row, 2) == " 0") ++listed;
    EXPECT_EQ(listed, 102);
    for (const Entry& e : entries) EXPECT_EQ(run.text(e.column, e.row, 3), e.text) << e.text;
    EXPECT_EQ(run.text(20, 15, 3), "   ");
    EXPECT_EQ(run.text(71, 14, 3), "   ");
    EXPECT_EQ(run.cell(6, 6).foreground, 14);
    EXPECT_EQ(run.cell(8, 6).foreground, 15);
    EXPECT_EQ(run.cell(8, 6).background, 1);

    // Without data Space offers nothing; Escape returns.
    int changed = run.changedFrames();
    run.keys(" ");
    EXPECT_EQ(run.changedFrames(), changed);
    run.keys("\x1b");
    EXPECT_TRUE(run.atMainMenu());
}

TEST(ErrorTallyScreen, CountsInTheirColoursAndClearingWithF10) {
    Session run = Session::fresh();
    run.keys("\r").keys("z").keys("s").keys(" ");
    run.keys(std::string(9, '1') + "w" + std::string(10, '1') + "e" + std::string(35, '1') + "p");
    run.keys("\x1b").keys("n").keys("g");
    EXPECT_EQ(run.text(15, 25, 50), "< SPACE - vježbanje na greškama >  < ESC - izlaz >");
    EXPECT_EQ(run.text(17, 19, 46), "Za brisanje podataka o greškama pritisnite F10");

    struct Count {
        int column, row;
        const char* text;
        int foreground, background;
        bool blink;
    };
    const Count counts[] = {
        {20, 6, "w 9", 12, 1, false},
        {6, 10, "e 10", 15, 4, true},
        {13, 10, "p 30", 15, 4, true},
        {6, 9, "d 0", 15, 1, false},
    };
    for (const Count& c : counts) {
        EXPECT_EQ(run.text(c.column, c.row, 4).substr(0, std::string(c.text).size()), c.text);
        EXPECT_EQ(run.cell(c.column, c.row).foreground, 14) << c.text;
        EXPECT_EQ(run.cell(c.column, c.row).background, 1) << c.text;
        const CellView count = run.cell(c.column + 2, c.row);
        EXPECT_EQ(count.foreground, c.foreground) << c.text;
        EXPECT_EQ(count.background, c.background) << c.text;
        EXPECT_EQ(count.blink, c.blink) << c.text;
    }
    EXPECT_EQ(run.cell(6, 11).background, 1);  // f, the entry after a count on red

    run.keys("d");
    EXPECT_EQ(run.text(13, 10, 4), "p 30");
    run.extendedKey(68);
    EXPECT_EQ(run.text(28, 19, 24), "Nema podataka o greškama");
    EXPECT_EQ(run.text(33, 25, 15), "< ESC - izlaz >");
    EXPECT_EQ(run.text(13, 10, 4), "p 0 ");
    EXPECT_EQ(run.cell(15, 10).foreground, 15);
    run.keys("\x1b");
    EXPECT_TRUE(run.atMainMenu());
}

TEST(ErrorTallyScreen, UpperCaseDClearsLikeF10) {
    Session run = Session::fresh();
    run.keys("\r").keys("s").keys(" ").keys("\x1b").keys("n").keys("g");
    EXPECT_EQ(run.text(20, 6, 3), "w 1");
    run.keys("D");
    EXPECT_EQ(run.text(20, 6, 3), "w 0");
    EXPECT_EQ(run.text(28, 19, 24), "Nema podataka o greškama");
}

TEST(ErrorTallyScreen, PracticeDealsExactlyTheCharactersWithErrors) {
    Session run = Session::fresh();
    run.keys("\r").keys("b").keys(" ");
    std::set<std::string> charged;
    for (int deal = 0; deal < 10 && charged.size() < 2; ++deal) {
        std::set<std::string> wanted;
        for (const char* c : {"k", "7"})
            if (!charged.count(c)) wanted.insert(c);
        for (const std::string& c : typeChargingErrors(run, wanted)) charged.insert(c);
        run.keys(charged.size() < 2 ? "d " : "n");
    }
    ASSERT_EQ(charged.size(), 2u);
    run.keys("g");
    EXPECT_EQ(run.text(6, 16, 3), "k 1");
    EXPECT_EQ(run.text(50, 13, 3), "7 1");

    run.keys(" ");
    EXPECT_EQ(run.text(28, 1, 25), "< Vježbanje na greškama >");
    run.keys(" ");
    std::set<std::string> dealt;
    for (int position = 1; position <= drillPositions; ++position)
        if (position % 4 != 0) dealt.insert(expectedAt(run, position));
    EXPECT_EQ(dealt, (std::set<std::string>{"k", "7"}));

    // Errors in the practice are charged as always; the drill then returns to the menu.
    run.keys("\x1b");
    EXPECT_EQ(run.text(21, 23, 39), "Da li želite nastaviti vježbati ? [D/N]");
    run.keys("n");
    EXPECT_TRUE(run.atMainMenu());
}

TEST(ErrorTallyScreen, OnlyABlankChargedOffersSpaceButDealsNothing) {
    Session run = Session::fresh();
    run.keys("\r").keys("s").keys(" ");
    typeDealt(run, 1, 3).keys("x");
    EXPECT_EQ(run.cursorColumn(), drillColumn(4));  // the blank must still be typed
    typeDealt(run, 4, drillPositions);
    EXPECT_EQ(run.text(3, 17, 20), "Broj grešaka:      1");
    run.keys("n").keys("g");
    EXPECT_EQ(run.text(15, 25, 50), "< SPACE - vježbanje na greškama >  < ESC - izlaz >");
    EXPECT_EQ(run.text(20, 6, 3), "w 0");
    run.keys(" ");
    EXPECT_TRUE(run.atMainMenu());
}

}  // namespace
}  // namespace tasto::test
