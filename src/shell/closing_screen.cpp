#include "shell/closing_screen.h"

#include "screen/screenkit.h"

namespace tasto {

void showClosingScreen() {
    clearWindow();
    useTextColour();
    drawSingleFrame(1, 1, 79, 25);
    writeCentred(7, "Hvala Vam što ste koristili program \"TASTO\" !"_cp);
    writeCentred(10, "Pokažite ovaj program i svojim prijateljima i prijateljicama !"_cp);
    writeCentred(12, "Molim Vas da mi šaljete svoje prijedloge za buduće verzije !"_cp);
    useAccentColour();
    writeCentred(1, programHeader);
    constexpr TextView foot = "< Pritisnite bilo koju tipku za izlaz>"_cp;
    writeCentred(25, foot);
    parkCursor();
    farewellSignal();
    // The key only ends the wait: it stays in the buffer for whatever runs next. Any key
    // will do, so the whole foot stands for Enter.
    const KeySpot anyKey = centredSpot(25, foot, key::enter);
    while (!waitForKey(std::chrono::hours(1), {&anyKey, 1})) {
    }
    clearTerminal();
    endProgram(0);
}

}  // namespace tasto
