// The program's entry: the command line, then the real devices under the console and
// start-up. Each command is a line of one table, which also writes the usage and the help.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "i18n/messages.h"
#include "journal/journal_location.h"
#include "journal/journal_program.h"
#include "journal/program_journal.h"
#include "password/password_file.h"
#include "platform/key_taking_clock.h"
#include "platform/own_directory.h"
#include "platform/posix_files.h"
#include "platform/posix_terminal.h"
#include "platform/speaker.h"
#include "platform/system_clock.h"
#include "shell/startup.h"
#include "text/prepared_texts.h"

namespace {

using Arguments = std::span<char* const>;

// The name the program was started by, from which it finds its own texts.
const char* startedAs = "";

int createPasswordFile(Arguments);
int runFromDesktop(Arguments);
int showHelp(Arguments);
int showVersion(Arguments);
int showStats(Arguments);

struct Command {
    std::string_view name;
    std::string_view shortName;  // empty where there is none
    // What may follow the name, as the usage writes it; empty for a command that takes
    // nothing more, which the command line then refuses.
    std::string_view arguments;
    std::string_view help;
    int (*run)(Arguments rest);
};

constexpr Command commands[] = {
    {"--init", "", "", tasto::trLater("make lozinka.dat, without a password, in this directory"),
     createPasswordFile},
    {"--help", "-h", "", tasto::trLater("show this help"), showHelp},
    {"--version", "-V", "", tasto::trLater("show the version"), showVersion},
    {"--desktop", "", "", tasto::trLater("run in ~/.local/share/tasto, as the desktop menu does"),
     runFromDesktop},
    {"stats", "", tasto::trLater("[options]"),
     tasto::trLater("show the journal of results (tasto stats --help)"), showStats},
};

struct EnvironmentVariable {
    std::string_view name;
    std::string_view use;
};

constexpr EnvironmentVariable environment[] = {
    {"TASTO_AUDIO_DEVICE",
     tasto::trLater("the ALSA device for the signals (\"default\" when unset)")},
    {"PATH", tasto::trLater("searched for practice texts after the working directory")},
    {"TASTO_JOURNAL", tasto::trLater("the file of the journal of results, or \"off\" for none")},
    {"XDG_DATA_HOME", tasto::trLater("otherwise holds tasto/journal.sqlite3 (or ~/.local/share)")},
};

constexpr std::string_view description = tasto::trLater(
    "TASTO, a touch-typing tutor: drills, lessons, practice texts and a speed test\n"
    "on a full screen of 80x25. Without options it runs in the terminal, which must\n"
    "speak UTF-8, in a directory that holds its password file lozinka.dat.\n");

constexpr std::string_view textSearch = tasto::trLater(
    "Practice texts (menu key C) are looked for by name in the working directory,\n"
    "then along PATH, then among the prepared texts, which an installed program\n"
    "keeps in <prefix>/share/tasto/texts beside <prefix>/bin/tasto.\n");

constexpr std::string_view languageNote = tasto::trLater(
    "Messages are Croatian where LC_ALL, LC_MESSAGES or LANG says hr, else English.\n");

std::string commandWords(const Command& command) {
    std::string words(command.name);
    if (!command.arguments.empty()) {
        words += ' ';
        words += tasto::tr(command.arguments);
    }
    return words;
}

std::string usageLine() {
    std::string words;
    for (const Command& command : commands) {
        if (&command != commands) words += " | ";
        words += commandWords(command);
    }
    return tasto::fill(tasto::tr("usage: tasto [{1}]"), {words}) + "\n";
}

struct HelpRow {
    std::string name;
    std::string_view use;
};

// Names in a column as wide as the widest of them, each followed by its use.
std::string helpTable(const std::vector<HelpRow>& rows) {
    std::size_t width = 0;
    for (const HelpRow& row : rows) width = std::max(width, row.name.size());
    std::string lines;
    for (const HelpRow& row : rows)
        lines += "  " + row.name + std::string(width - row.name.size() + 2, ' ') +
                 std::string(tasto::tr(row.use)) + "\n";
    return lines;
}

std::string optionsTable() {
    std::vector<HelpRow> rows;
    for (const Command& command : commands) {
        std::string name(command.shortName);
        if (!name.empty()) name += ", ";
        rows.push_back({name + commandWords(command), command.help});
    }
    return helpTable(rows);
}

std::string environmentTable() {
    std::vector<HelpRow> rows;
    for (const EnvironmentVariable& variable : environment)
        rows.push_back({std::string(variable.name), variable.use});
    return helpTable(rows);
}

// A help or version that did not reach its reader is a failure, as in `tasto -h >/dev/full`.
int print(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::perror(std::string(tasto::tr("tasto: cannot write to standard output")).c_str());
        return 1;
    }
    return 0;
}

int usageError(const std::string& problem) {
    std::fprintf(stderr, "tasto: %s\n%s%s\n", problem.c_str(), usageLine().c_str(),
                 std::string(tasto::tr("Try 'tasto --help' for more.")).c_str());
    return 2;
}

int showHelp(Arguments) {
    using tasto::tr;
    return print(usageLine() + "\n" + std::string(tr(description)) + "\n" +
                 std::string(tr("options:")) + "\n" + optionsTable() + "\n" +
                 std::string(tr("environment:")) + "\n" + environmentTable() + "\n" +
                 std::string(tr(textSearch)) + "\n" + std::string(tr(languageNote)));
}

int showVersion(Arguments) {
    return print("tasto " TASTO_VERSION "\n");
}

// The journal's own program, beside this one, holds SQLite and the report.
std::string journalProgram() {
    return tasto::journalProgramPath(tasto::PosixFiles::ofRunningProgram(startedAs).programPath());
}

int showStats(Arguments rest) {
    using namespace tasto;
    std::string texts =
        preparedTextsDirectory(PosixFiles::ofRunningProgram(startedAs).programPath());
    return runStatsProgram(journalProgram(), texts, rest);
}

int createPasswordFile(Arguments) {
    using namespace tasto;
    try {
        PosixFiles files;
        if (createFreshPasswordFile(files)) return 0;
        std::fprintf(
            stderr, "tasto: %s\n",
            fill(tr("{1} exists already and is left as it is"), {passwordFileName}).c_str());
        return 1;
    } catch (ProgramEnd& failed) {
        std::fprintf(stderr, "%s\n", failed.report.c_str());
        return failed.exitCode;
    }
}

int runProgram() {
    using namespace tasto;
    std::unique_ptr<ProgramJournal> journal = journalOfTheEnvironment(journalProgram());
    ProgramEnd end;
    try {
        SystemClock systemClock;
        PosixFiles files = PosixFiles::ofRunningProgram(startedAs);
        PosixTerminal terminal;
        KeyTakingClock clock(systemClock, terminal);
        auto speaker = openSpeaker(clock);
        end = runTasto({terminal, *speaker, clock, files, journal.get()});
    } catch (ProgramEnd& failed) {  // no terminal to run on
        end = std::move(failed);
    }
    // Every way out comes here (menu I, Ctrl+C, an end signal): the last chance for what
    // the journal kept while another program held it.
    if (journal) journal->finish();
    // The terminal is restored by now, so the reports stand below the program's last screen.
    if (!end.report.empty()) std::fprintf(stderr, "%s\n", end.report.c_str());
    if (journal && !journal->report().empty())
        std::fprintf(stderr, "%s\n", journal->report().c_str());
    return end.exitCode;
}

// A desktop's menu starts the program in a directory of no use to it: it works in the
// user's own directory of it instead, which gets a password file without a password the
// first time, as `make run` prepares its own.
int runFromDesktop(Arguments) {
    using namespace tasto;
    try {
        enterOwnDirectory(userDataDirectory(processEnvironment()));
        PosixFiles files;
        createFreshPasswordFile(files);
    } catch (ProgramEnd& failed) {
        std::fprintf(stderr, "%s\n", failed.report.c_str());
        return failed.exitCode;
    }
    return runProgram();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 0) startedAs = argv[0];
    tasto::useLanguage(tasto::languageOfEnvironment());
    Arguments arguments(argv + 1, static_cast<std::size_t>(argc - 1));
    if (arguments.empty()) return runProgram();
    std::string_view word = arguments[0];
    for (const Command& command : commands) {
        if (word != command.name && (command.shortName.empty() || word != command.shortName))
            continue;
        if (command.arguments.empty() && arguments.size() > 1)
            return usageError(tasto::fill(tasto::tr("{1} takes nothing after it"), {command.name}));
        return command.run(arguments.subspan(1));
    }
    return usageError(tasto::fill(tasto::tr("unknown argument '{1}'"), {word}));
}
