#include "shell/startup.h"

#include "screen/screenkit.h"
#include "shell/closing_screen.h"
#include "shell/main_menu.h"
#include "shell/title_screen.h"

namespace tasto {

namespace {

[[noreturn]] void startUp() {
    settings = Settings{};
    colourState = colourScheme(1);
    showTitleScreen();
    if (waitEnterOrEscape()) showMainMenu();
    showClosingScreen();
}

}  // namespace

ProgramEnd runTasto(Devices devices) {
    ConsoleBinding console(devices);
    try {
        startUp();
    } catch (ProgramEnd& end) {
        return end;
    }
}

}  // namespace tasto
