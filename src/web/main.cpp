// The browser edition's entry: the page calls tastoRun for every start of the program, with
// the browser's devices under the console. A first visit gets the password file that
// `tasto --init` makes, without a password. The program's own messages (the report of
// its end) are in the language the page chose.

#include <emscripten.h>

#include <utility>

#include "i18n/messages.h"
#include "password/password_file.h"
#include "shell/startup.h"
#include "web/web_clock.h"
#include "web/web_files.h"
#include "web/web_journal.h"
#include "web/web_speaker.h"
#include "web/web_terminal.h"

namespace {

// clang-format off
// How the program ended, for the page: the exit code and the line the terminal edition
// writes on standard error, if any.
EM_JS(void, webProgramEnded, (int exitCode, const char* report), {
    Module.page.programEnded(exitCode, UTF8ToString(report));
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int tastoRun() {
    using namespace tasto;
    ProgramEnd end;
    try {
        WebClock clock;
        WebFiles files;
        WebTerminal terminal;
        WebSpeaker speaker(clock);
        WebJournal journal;
        // False, and nothing written, on every visit after the first.
        createFreshPasswordFile(files);
        end = runTasto({terminal, speaker, clock, files, &journal});
    } catch (ProgramEnd& failed) {
        end = std::move(failed);
    }
    webProgramEnded(end.exitCode, end.report.c_str());
    return end.exitCode;
}

// "hr" or "en", as the page names them.
extern "C" EMSCRIPTEN_KEEPALIVE void tastoUseLanguage(const char* code) {
    tasto::useLanguage(tasto::languageNamed(code));
}
