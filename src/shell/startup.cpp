#include "shell/startup.h"

#include "password/password_gate.h"
#include "screen/screenkit.h"
#include "shell/closing_screen.h"
#include "shell/main_menu.h"
#include "shell/title_screen.h"

namespace tasto {

namespace {

[[noreturn]] void startUp() {
    runPasswordGate();
    if (showTitleScreen()) showMainMenu();
    showClosingScreen();
}

}  // namespace

ProgramEnd runTasto(Devices devices) {
    // The binding holds the run's state too, every record at its start value.
    ConsoleBinding console(devices);
    try {
        startUp();
    } catch (ProgramEnd& end) {
        // A fatal error leaves what was drawn before it on the screen, as a normal end
        // does; a terminal that fails again here has nothing more to show.
        if (!end.report.empty()) {
            try {
                presentScreen();
            } catch (ProgramEnd&) {
            }
        }
        return end;
    }
}

}  // namespace tasto
