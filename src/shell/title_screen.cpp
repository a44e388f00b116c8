#include "shell/title_screen.h"

#include <array>

#include "screen/screenkit.h"

namespace tasto {

namespace {

// The word TASTO in block letters: q is a block, w its shadow, _ a gap.
constexpr auto logo = std::to_array<std::string_view>({
    "qqqqqqqqqq_____qqqqqqqq______qqqqqqqqq____qqqqqqqqqq_____qqqqqqqq",
    "qqqqqqqqqqw___qqqqqqqqqq____qqqqqqqqqqw___qqqqqqqqqqw___qqqqqqqqqq",
    "_wwwqqwwwww___qqwwwwwwqqw___qqwwwwwwwww____wwwqqwwwww___qqwwwwwwqqw",
    "____qqw_______qqw_____qqw___qqw_______________qqw_______qqw_____qqw",
    "____qqw_______qqqqqqqqqqw___qqqqqqqqq_________qqw_______qqw_____qqw",
    "____qqw_______qqqqqqqqqqw____qqqqqqqqq________qqw_______qqw_____qqw",
    "____qqw_______qqwwwwwwqqw_____wwwwwwqqw_______qqw_______qqw_____qqw",
    "____qqw_______qqw_____qqw___qqqqqqqqqqw_______qqw_______qqqqqqqqqqw",
    "____qqw_______qqw_____qqw___qqqqqqqqqww_______qqw________qqqqqqqqww",
    "_____ww________ww______ww____wwwwwwwww_________ww_________wwwwwwww",
});

void drawLogo() {
    for (int i = 1; i <= static_cast<int>(logo.size()); ++i) {
        moveCursor(5, i + 2);
        for (char cell : logo[static_cast<std::size_t>(i - 1)]) {
            if (cell == 'q') {
                useBlinkingAccentColour();
                writeChar(219);
            } else if (cell == 'w') {
                useBlinkingTextColour();
                writeChar(176);
            } else if (cell == '_') {
                writeChar(' ');
            }
        }
    }
}

}  // namespace

bool showTitleScreen() {
    constexpr TextView foot = "< Enter - nastavak >   < ESC - izlaz >"_cp;
    useSchemeBackground();
    clearWindow();
    useTextColour();
    drawDoubleFrame(1, 1, 79, 25);
    drawLogo();
    useTextColour();
    writeCentred(15, "Ako želite naučiti tipkati sa svih 10 prstiju, \"na slijepo\", "_cp);
    writeCentred(16, "uz zavidnu brzinu i točnost, probajte ovaj program."_cp);
    useAccentColour();
    writeCentred(18, "Program za učenje slijepog tipkanja"_cp);
    writeCentred(19, "Izradio razvojni tim programa TASTO"_cp);
    writeCentred(25, foot);
    writeCentred(1, "< verzija 1.0 >"_cp);
    useTextColour();
    parkCursor();
    return waitEnterOrEscape(footSpots(foot));
}

}  // namespace tasto
