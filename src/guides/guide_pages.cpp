/*
 * Shows fixed pages of text, each held until Enter. The texts are tables of rows and lines, a
 * GuidePage ties one such table to its title and footer, and showPage draws any of them the same
 * way. The public functions only choose which pages appear and in what order, so a change of
 * wording or layout is a change to the tables alone.
 */
#include "guides/guide_pages.h"

#include <array>
#include <span>
#include <string_view>

#include "screen/screenkit.h"

namespace tasto {

namespace {

// The row is absolute on the screen, not counted from the start of the body. Lines are not
// wrapped, so a longer text has to be split over rows by hand.
struct BodyLine {
    int row;
    TextView text;
};

struct GuidePage {
    TextView title;
    TextView footer;
    // A view only: the page does not own its lines. The arrays behind it are namespace constants,
    // so they outlive each use of the page.
    std::span<const BodyLine> body;
};

constexpr TextView aboutTitle = "A što je uopće \"TASTO\" ?"_cp;

// Rows left out of the table, here 7 and 13, are never written and so separate the paragraphs.
constexpr auto aboutFirstBody = std::to_array<BodyLine>({
    {5, "  \"TASTO\" je program koji služi da Vas nauči brzo i precizno tipkati."_cp},
    {6, "  Podučava način tipkanja sa svih 10 prstiju, bez gledanja na tipkovnicu."_cp},
    {8, "  Ako ste nekada vidjeli sekretarice koje objema rukama tipkaju i usput"_cp},
    {9, "  razgovaraju s prijateljicom na telefon, slušaju naredbe šefa i slično,"_cp},
    {10, "  a Vi jedva nalazite tipke na tipkovnici, o brzini da i ne govorimo,"_cp},
    {11, "  onda je ovaj program ono što Vam treba. Ako vježbate dovoljno, nema"_cp},
    {12, "  razloga da i Vi ne naučite tipkati tako dobro."_cp},
    {14, "  Program je jasan i jednostavan za korištenje. Brzo ćete se priviknuti"_cp},
    {15, "  na rad s njim. "_cp},
});

constexpr auto aboutSecondBody = std::to_array<BodyLine>({
    {5, "   Ova verzija programa \"TASTO\" pruža slijedeće mogućnosti:"_cp},
    {7, "     1. Postavljanje lozinke (šifre) - samo Vi imate pristup do programa"_cp},
    {8, "     2. Za početnike u tipkanju: Cijele rečenice"_cp},
    {9, "     3. Za iskusnije u tipkanju: Lekcije 0.- 5."_cp},
    {10, "     4. Shematski prikaz položaja prstiju na tipkovnici"_cp},
    {11, "     5. Odabir vlastitih slova za vježbu"_cp},
    {12, "     6. Vježbanje sa samo malim slovima"_cp},
    {13, "     7. Vježbanje sa malim i velikim slovima"_cp},
    {14, "     8. Vježbanje i sa brojevima"_cp},
    {15, "     9. Mjerenje brzine tipkanja"_cp},
    {16, "    10. Vježbanje na greškama - problematičnim slovima"_cp},
});

// The longest body, running from row 5 to row 23; the title on row 3 stays clear of it.
constexpr auto instructionsBody = std::to_array<BodyLine>({
    {5, "  Položaj prstiju možete vidjeti pod \"Položaj prstiju\". "_cp},
    {7, "  Tipkanje se uvijek započinje sa lijevom rukom na A-S-D-F (kažiprst"_cp},
    {8, "  na F) i desnom na J-K-L-Č (kažiprst na J). Palčevi se odmaraju na"_cp},
    {9, "  razmaknici (prazno mjesto, space). Zglobovi moraju biti malo uvučeni"_cp},
    {10, "  prema unutra. Palčevi su malo razmaknuti. Kažiprsti trebaju biti"_cp},
    {11, "  međusobno paralelni."_cp},
    {13, "  Udarac treba biti kratak i odmjeren. Prsti trebaju što duže ostati"_cp},
    {14, "  na istom mjestu nakon udarca. Ako želite naučiti dobro tipkati,"_cp},
    {15, "  morate tipkati sa svih 10 prstiju. Ispočetka udarajte sporije, ali"_cp},
    {16, "  precizno. S vremenom ćete dobiti na brzini. Važno je da ne pokušate"_cp},
    {17, "  odmah tipkati brzo."_cp},
    {19, "  Ne mičite pogled sa ekrana. Ne obraćajte pažnju kako često se koje"_cp},
    {20, "  slovo pojavljuje."_cp},
    {22, "  Brzina tipkanja se mjeri u udarcima po minuti (Europa) ili riječima"_cp},
    {23, "  po minuti (SAD,UK). Riječ je 5 udaraca."_cp},
});

// The footer tells the reader what Enter does next, so it has to agree with the order in
// showAboutPages: this page promises another one, while the second announces the end.
constexpr GuidePage aboutFirstPage{aboutTitle, "< Enter - slijedeća stranica >"_cp, aboutFirstBody};
constexpr GuidePage aboutSecondPage{aboutTitle, "< Enter - kraj >"_cp, aboutSecondBody};
constexpr GuidePage instructionsPage{"Upute za rad"_cp, "< Enter - kraj >"_cp, instructionsBody};

void showPage(const GuidePage& page) {
    drawScreenOutline(page.footer);
    writeMenuItem(3, 3, page.title);
    for (const BodyLine& line : page.body) writeAtLeft(line.row, line.text);
    parkCursor();
    // The spots are worked out from the same footer that was drawn above, so the two cannot drift
    // apart when a footer is reworded.
    waitForEnter(footSpots(page.footer));
}

}  // namespace

// The second page is drawn only once the wait in the first showPage call has returned; there is no
// way back to the first.
void showAboutPages() {
    showPage(aboutFirstPage);
    showPage(aboutSecondPage);
}

void showInstructions() {
    showPage(instructionsPage);
}

}  // namespace tasto
