// The program's entry: the real devices under the console, then start-up. The one option,
// `--init`, makes the password file a new installation needs.

#include <cstdio>
#include <string_view>
#include <utility>

#include "password/password_file.h"
#include "platform/posix_files.h"
#include "platform/posix_terminal.h"
#include "platform/speaker.h"
#include "platform/system_clock.h"
#include "shell/startup.h"

namespace {

int createPasswordFile() {
    using namespace tasto;
    try {
        PosixFiles files;
        if (createFreshPasswordFile(files)) return 0;
        std::fprintf(stderr, "tasto: %s exists already and is left as it is\n", passwordFileName);
        return 1;
    } catch (ProgramEnd& failed) {
        std::fprintf(stderr, "%s\n", failed.report.c_str());
        return failed.exitCode;
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tasto;
    if (argc == 2 && std::string_view(argv[1]) == "--init") return createPasswordFile();
    if (argc > 1) {
        std::fprintf(stderr, "usage: tasto [--init]\n");
        return 2;
    }
    ProgramEnd end;
    try {
        SystemClock clock;
        PosixFiles files;
        PosixTerminal terminal;
        auto speaker = openSpeaker(clock);
        end = runTasto({terminal, *speaker, clock, files});
    } catch (ProgramEnd& failed) {  // no terminal to run on
        end = std::move(failed);
    }
    // The terminal is restored by now, so the report stands below the program's last screen.
    if (!end.report.empty()) std::fprintf(stderr, "%s\n", end.report.c_str());
    return end.exitCode;
}
