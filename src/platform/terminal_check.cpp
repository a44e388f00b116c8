#include "platform/terminal_check.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "dos/program_end.h"
#include "platform/terminfo_search.h"

namespace tasto {

namespace {

// Names of terminals that speak ANSI, for a TERM whose terminfo entry is not installed
// (a terminal's own name on a remote machine, say).
constexpr std::string_view ansiFamilies[] = {
    "xterm", "screen", "tmux",      "rxvt",   "linux",   "vt100",   "vt102",   "vt220",
    "vt320", "ansi",   "kitty",     "foot",   "st-",     "wezterm", "konsole", "gnome",
    "putty", "iterm",  "alacritty", "mintty", "contour", "eterm",
};

[[noreturn]] void refuse(const std::string& report) {
    throw ProgramEnd{1, "tasto: " + report};
}

std::string_view environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isAnsiFamily(std::string_view term) {
    for (std::string_view family : ansiFamilies)
        if (term.starts_with(family)) return true;
    return false;
}

TerminalFeatures checkTerm() {
    std::string_view term = environmentValue("TERM");
    TerminalFeatures features;
    // The Linux console has eight colours and shows bold as bright.
    if (term == "linux") features.bright = BrightColours::bold;
    if (term.empty()) return features;
    std::string named = "TERM=" + std::string(term);
    if (std::optional<TerminfoEntry> entry = findTerminfo(term)) {
        if (!entry->cursorAddress || !entry->cursorAddress->starts_with("\x1b["))
            refuse("the terminal " + named +
                   " cannot move its cursor as a full screen needs; run TASTO in a terminal "
                   "such as xterm, or set TERM to the name of the terminal in use");
        features.erasesInColour = entry->erasesInColour;
        return features;
    }
    if (!isAnsiFamily(term))
        refuse("nothing is known of the terminal " + named +
               " (it has no terminfo entry); set TERM to the name of the terminal in use, "
               "e.g. TERM=xterm-256color");
    // GNU screen erases in its own colours; tmux, which may give the same names, does not.
    features.erasesInColour = !(term.starts_with("screen") && std::getenv("TMUX") == nullptr);
    return features;
}

bool namesUtf8(std::string_view charset) {
    std::string folded;
    for (char c : charset)
        if (c != '-' && c != '_') folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return folded == "utf8";
}

// The locale asked for by the environment, as the C library takes it.
std::string_view askedLocale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (std::string_view value = environmentValue(name); !value.empty()) return value;
    return "C";
}

// The character set a locale's name carries, as UTF-8 in hr_HR.UTF-8@euro; none where the
// name has none.
std::optional<std::string> namedCharset(std::string_view locale) {
    std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    return std::string(locale.substr(dot + 1, locale.find('@') - dot - 1));
}

// The character set of the environment's locale as the C library loads it; none for the C
// locale, and for one that is not installed.
std::optional<std::string> loadedCharset() {
    std::string previous = std::setlocale(LC_CTYPE, nullptr);
    std::optional<std::string> charset;
    if (const char* taken = std::setlocale(LC_CTYPE, "")) {
        std::string_view name = taken;
        if (name != "C" && name != "POSIX") charset = nl_langinfo(CODESET);
    }
    std::setlocale(LC_CTYPE, previous.c_str());
    return charset;
}

// A name that says its character set is taken at its word, also for a locale not installed
// here; only a name without one is loaded to be asked, since the library keeps a loaded
// locale's files mapped for the rest of the run.
void checkLocale() {
    std::string_view asked = askedLocale();
    std::optional<std::string> charset = namedCharset(asked);
    if (!charset && asked != "C" && asked != "POSIX") charset = loadedCharset();
    if (!charset || namesUtf8(*charset)) return;
    std::string language(asked.substr(0, asked.find_first_of(".@")));
    if (language.empty() || language == "C" || language == "POSIX") language = "C";
    refuse("the locale " + std::string(asked) + " uses the character set " + *charset +
           ", but TASTO writes UTF-8; run it in a UTF-8 locale, e.g. LC_ALL=" + language +
           ".UTF-8 tasto");
}

}  // namespace

TerminalFeatures checkedTerminalFeatures() {
    if (!::isatty(STDOUT_FILENO)) failWithError(ENOTTY, "standard output is not a terminal");
    TerminalFeatures features = checkTerm();
    checkLocale();
    return features;
}

}  // namespace tasto
