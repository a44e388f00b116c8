// The program's entry: the real devices under the console, then start-up.

#include <cstdio>
#include <utility>

#include "platform/posix_terminal.h"
#include "platform/speaker.h"
#include "platform/system_clock.h"
#include "shell/startup.h"

int main() {
    using namespace tasto;
    ProgramEnd end;
    try {
        SystemClock clock;
        PosixTerminal terminal;
        auto speaker = openSpeaker(clock);
        end = runTasto({terminal, *speaker, clock});
    } catch (ProgramEnd& failed) {  // no terminal to run on
        end = std::move(failed);
    }
    // The terminal is restored by now, so the report stands below the program's last screen.
    if (!end.report.empty()) std::fprintf(stderr, "%s\n", end.report.c_str());
    return end.exitCode;
}
