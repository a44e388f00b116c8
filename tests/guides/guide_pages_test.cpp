#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/session.h"
#include "support/utf8_text.h"

namespace tasto::test {
namespace {

struct PageText {
    std::string name;
    std::string title;
    std::string footer;
    std::map<int, std::string> body;
};

const std::string aboutTitle = "A što je uopće \"TASTO\" ?";

const PageText aboutFirst = {
    "about page 1",
    aboutTitle,
    "< Enter - slijedeća stranica >",
    {
        {5, "  \"TASTO\" je program koji služi da Vas nauči brzo i precizno tipkati."},
        {6, "  Podučava način tipkanja sa svih 10 prstiju, bez gledanja na tipkovnicu."},
        {8, "  Ako ste nekada vidjeli sekretarice koje objema rukama tipkaju i usput"},
        {9, "  razgovaraju s prijateljicom na telefon, slušaju naredbe šefa i slično,"},
        {10, "  a Vi jedva nalazite tipke na tipkovnici, o brzini da i ne govorimo,"},
        {11, "  onda je ovaj program ono što Vam treba. Ako vježbate dovoljno, nema"},
        {12, "  razloga da i Vi ne naučite tipkati tako dobro."},
        {14, "  Program je jasan i jednostavan za korištenje. Brzo ćete se priviknuti"},
        {15, "  na rad s njim. "},
    },
};

const PageText aboutSecond = {
    "about page 2",
    aboutTitle,
    "< Enter - kraj >",
    {
        {5, "   Ova verzija programa \"TASTO\" pruža slijedeće mogućnosti:"},
        {7, "     1. Postavljanje lozinke (šifre) - samo Vi imate pristup do programa"},
        {8, "     2. Za početnike u tipkanju: Cijele rečenice"},
        {9, "     3. Za iskusnije u tipkanju: Lekcije 0.- 5."},
        {10, "     4. Shematski prikaz položaja prstiju na tipkovnici"},
        {11, "     5. Odabir vlastitih slova za vježbu"},
        {12, "     6. Vježbanje sa samo malim slovima"},
        {13, "     7. Vježbanje sa malim i velikim slovima"},
        {14, "     8. Vježbanje i sa brojevima"},
        {15, "     9. Mjerenje brzine tipkanja"},
        {16, "    10. Vježbanje na greškama - problematičnim slovima"},
    },
};

const PageText instructions = {
    "instructions",
    "Upute za rad",
    "< Enter - kraj >",
    {
        {5, "  Položaj prstiju možete vidjeti pod \"Položaj prstiju\". "},
        {7, "  Tipkanje se uvijek započinje sa lijevom rukom na A-S-D-F (kažiprst"},
        {8, "  na F) i desnom na J-K-L-Č (kažiprst na J). Palčevi se odmaraju na"},
        {9, "  razmaknici (prazno mjesto, space). Zglobovi moraju biti malo uvučeni"},
        {10, "  prema unutra. Palčevi su malo razmaknuti. Kažiprsti trebaju biti"},
        {11, "  međusobno paralelni."},
        {13, "  Udarac treba biti kratak i odmjeren. Prsti trebaju što duže ostati"},
        {14, "  na istom mjestu nakon udarca. Ako želite naučiti dobro tipkati,"},
        {15, "  morate tipkati sa svih 10 prstiju. Ispočetka udarajte sporije, ali"},
        {16, "  precizno. S vremenom ćete dobiti na brzini. Važno je da ne pokušate"},
        {17, "  odmah tipkati brzo."},
        {19, "  Ne mičite pogled sa ekrana. Ne obraćajte pažnju kako često se koje"},
        {20, "  slovo pojavljuje."},
        {22, "  Brzina tipkanja se mjeri u udarcima po minuti (Europa) ili riječima"},
        {23, "  po minuti (SAD,UK). Riječ je 5 udaraca."},
    },
};

std::string padded(std::string utf8, int width) {
    return utf8 + std::string(static_cast<std::size_t>(width - glyphCount(utf8)), ' ');
}

// Everything inside the frame is the page's: its title, its body rows, blanks elsewhere.
void expectPage(const Session& run, const PageText& page) {
    SCOPED_TRACE(page.name);
    EXPECT_EQ(run.text(29, 1, 23), "< TASTO - verzija 1.0 >");
    int footerLength = glyphCount(page.footer);
    EXPECT_EQ(run.text(40 - footerLength / 2, 25, footerLength), page.footer);
    EXPECT_EQ(run.text(1, 2, 1), "│");
    EXPECT_EQ(run.text(79, 24, 1), "│");
    EXPECT_EQ(run.text(2, 3, 77), padded(" ► " + page.title, 77));
    EXPECT_EQ(run.text(2, 4, 77), padded("", 77));
    for (int row = 5; row <= 24; ++row) {
        auto line = page.body.find(row);
        EXPECT_EQ(run.text(2, row, 77),
                  padded(" " + (line == page.body.end() ? "" : line->second), 77))
            << "row " << row;
    }
    EXPECT_EQ(run.cursorColumn(), 80);
    EXPECT_EQ(run.cursorRow(), 25);
}

TEST(GuidePages, EachPageShowsItsTextsAndOnlyEnterTurnsIt) {
    struct Visit {
        std::string menuKey;
        std::vector<const PageText*> pages;
    };
    const Visit visits[] = {{"a", {&aboutFirst, &aboutSecond}}, {"U", {&instructions}}};
    Session run = Session::fresh();
    run.keys("\r");
    for (const Visit& visit : visits) {
        run.keys(visit.menuKey);
        for (const PageText* page : visit.pages) {
            expectPage(run, *page);
            int changed = run.changedFrames();
            run.keys("\x1b").keys("xd ").extendedKey(68).extendedKey(73).codes({10});
            EXPECT_EQ(run.changedFrames(), changed) << page->name;
            expectPage(run, *page);
            run.keys("\r");
        }
        EXPECT_TRUE(run.atMainMenu()) << visit.menuKey;
    }
    EXPECT_FALSE(run.ended());
}

TEST(GuidePages, FollowTheColourSchemeInForce) {
    struct Scheme {
        std::string menuKeys;
        int text, accent, background;
    };
    const Scheme schemes[] = {{"", 15, 14, 1}, {"nnnnn", 0, 1, 7}};
    for (const Scheme& scheme : schemes) {
        SCOPED_TRACE(scheme.menuKeys);
        Session run = Session::fresh();
        run.keys("\r").keys(scheme.menuKeys).keys("u");
        expectPage(run, instructions);
        EXPECT_EQ(run.cell(1, 1).foreground, scheme.text);      // frame
        EXPECT_EQ(run.cell(29, 1).foreground, scheme.accent);   // header
        EXPECT_EQ(run.cell(32, 25).foreground, scheme.accent);  // footer
        EXPECT_EQ(run.cell(3, 3).foreground, scheme.accent);    // marker
        EXPECT_EQ(run.cell(5, 3).foreground, scheme.accent);    // hotkey letter
        EXPECT_EQ(run.cell(6, 3).foreground, scheme.text);      // rest of the title
        EXPECT_EQ(run.cell(5, 5).foreground, scheme.text);      // body
        EXPECT_EQ(run.cell(42, 23).foreground, scheme.text);
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column)
                ASSERT_EQ(run.cell(column, row).background, scheme.background)
                    << column << "," << row;
        EXPECT_FALSE(run.cell(5, 5).blink);
    }
}

}  // namespace
}  // namespace tasto::test
