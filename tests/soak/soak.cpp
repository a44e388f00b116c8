// The soak: the built program on a pseudo-terminal, fed random input for as long as asked
// and led through every screen of the main menu. It fails on a crash, a sanitizer report, a
// hang (a resize not answered within 5 s, or input not taken for half a minute) and memory
// that keeps growing. The seed is printed, so a failure can be run again with its input.
//
//   tasto_soak [--seconds N] [--seed N] [--trace]

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "soak/random_input.h"
#include "support/temp_directory.h"

namespace tasto::soak {
namespace {

namespace fs = std::filesystem;
using test::PtyOptions;
using test::PtySession;
using test::VtermScreen;
using test::WorkingDirectory;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr milliseconds resizeAnswerLimit{5000};
// Longer than the slowest build takes to work through the largest paste.
constexpr milliseconds inputStallLimit{30000};
// Every screen the main menu opens, and its switches; I, the exit, is kept for the end.
constexpr std::string_view screenKeys = "AUPLOSVBCKG012345T";
constexpr std::string_view switchKeys = "MNZ";

struct Options {
    double seconds = 60;
    std::uint64_t seed = 0;
    bool trace = false;  // every action on standard output as it starts
};

struct Failure {
    std::string what;
};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string rowsOf(const VtermScreen& screen) {
    std::string rows;
    for (int row = 1; row <= screen.rows(); ++row) {
        std::string text = screen.text(1, row, screen.columns());
        text.erase(text.find_last_not_of(' ') + 1);
        rows += "  |" + text + "\n";
    }
    return rows;
}

bool menuShown(const VtermScreen& screen) {
    return screen.shows("Odaberite opciju pritiskom na osvijetljeno slovo");
}

// After a resize to at least 80x25 the program paints its screen whole in the middle:
// nothing stands outside the centred 80x25.
bool onlyTheCentreIsPainted(const VtermScreen& screen) {
    int left = (screen.columns() - 80) / 2, top = (screen.rows() - 25) / 2;
    for (int row = 1; row <= screen.rows(); ++row) {
        bool inside = row > top && row <= top + 25;
        for (int column = 1; column <= screen.columns(); ++column) {
            if (inside && column > left && column <= left + 80) continue;
            if (screen.cell(column, row).glyph != U' ') return false;
        }
    }
    return true;
}

long residentKilobytes(pid_t pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// R when the process runs, S when it waits, as /proc tells.
char processState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::size_t end = line.rfind(')');
    return end == std::string::npos || end + 2 >= line.size() ? '?' : line[end + 2];
}

// Sanitizer reports of the program go to files in a directory of their own, so that none
// is lost in the terminal or mistaken for a screen.
//
// AddressSanitizer keeps freed memory aside before it reuses it, 256 MB of it by default,
// and what it keeps costs several times its size in small blocks: the program's memory
// then grows for many minutes without a fault. With 1 MB kept it levels off within a
// minute, and a use soon after the free is still caught. Options already given win.
class SanitizerLogs {
public:
    SanitizerLogs() {
        std::string logPath = "log_path=" + directory_.file("report");
        setOptions("ASAN_OPTIONS", "quarantine_size_mb=1", logPath);
        setOptions("UBSAN_OPTIONS", "", logPath);
    }
    std::string reports() const {
        std::string all;
        for (const auto& entry : fs::directory_iterator(directory_.path())) {
            std::ifstream in(entry.path());
            all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }

private:
    static void setOptions(const char* variable, const std::string& defaults,
                           const std::string& required) {
        std::string options = defaults;
        auto add = [&](std::string_view more) {
            if (!options.empty() && !more.empty()) options += ':';
            options += more;
        };
        if (const char* given = ::getenv(variable)) add(given);
        add(required);
        ::setenv(variable, options.c_str(), 1);
    }

    test::TempDirectory directory_{"tasto-soak-logs"};
};

// The program's resident memory over one run of it, sampled at even times.
class MemoryTrace {
public:
    void sample(pid_t pid) {
        if (long kilobytes = residentKilobytes(pid)) kilobytes_.push_back(kilobytes);
    }
    long first() const { return kilobytes_.empty() ? 0 : kilobytes_.front(); }
    long last() const { return kilobytes_.empty() ? 0 : kilobytes_.back(); }

    // Growth that lasted: the least of the run's last third over the most of its first
    // third, once the first quarter has warmed the allocator up; nothing for a short run.
    std::optional<long> lastingGrowth() const {
        if (kilobytes_.size() < 20) return std::nullopt;
        auto warm = kilobytes_.begin() + static_cast<std::ptrdiff_t>(kilobytes_.size() / 4);
        auto third = (kilobytes_.end() - warm) / 3;
        long early = *std::max_element(warm, warm + third);
        long late = *std::min_element(kilobytes_.end() - third, kilobytes_.end());
        return late - early;
    }

private:
    std::vector<long> kilobytes_;
};

// Memory that grows by more than this over a run, and stays grown, is a fault.
constexpr long growthLimitKilobytes = 16 * 1024;

class Soak {
public:
    explicit Soak(const Options& options)
        : options_(options),
          input_(options.seed),
          replay_("replay its input with: tasto_soak --seed " + std::to_string(options.seed) +
                  " --seconds " + formatSeconds(options.seconds)) {}

    int run() {
        std::printf("soak: %s s of random input to %s, seed %llu\n",
                    formatSeconds(options_.seconds).c_str(), TASTO_BINARY,
                    static_cast<unsigned long long>(options_.seed));
        std::fflush(stdout);
        try {
            start();
            std::string order = std::string(screenKeys) + std::string(switchKeys);
            while (secondsSince(started_) < options_.seconds) {
                std::shuffle(order.begin(), order.end(), engine_);
                for (char screen : order) {
                    if (secondsSince(started_) >= options_.seconds) break;
                    visit(screen);
                    reportProgress();
                }
            }
            finish();
        } catch (const Failure& failure) {
            report(failure.what);
            return 1;
        }
        summarise();
        return 0;
    }

private:
    static std::string formatSeconds(double s) {
        std::ostringstream text;
        text << s;
        return text.str();
    }

    // A program in a fresh working directory, taken from the title to the main menu.
    void start() {
        finishTrace();
        run_.reset();
        directory_ = std::make_unique<WorkingDirectory>();
        // Every exercise ended goes to a journal of the soak's own, which is soaked too.
        PtyOptions options;
        options.environment = {"TASTO_JOURNAL=" +
                               (directory_->path() / "journal.sqlite3").string()};
        run_ = std::make_unique<PtySession>(directory_->path(), options);
        columns_ = 80;
        rows_ = 25;
        trace_ = MemoryTrace{};
        if (!run_->waitUntil([](const VtermScreen& s) {
                return s.text(23, 18, 35) == "Program za učenje slijepog tipkanja";
            }))
            throw Failure{"no title screen"};
        send("\r");
        if (!run_->waitUntil(menuShown)) throw Failure{"no main menu after the title"};
        switchSignals(false);
    }

    // Switches the signals on the main menu, when it shows. With the signals on, each wrong
    // key of a burst holds the program for 400 ms and a flood keeps it busy for minutes, so
    // they are on only for the few keys of visitWithSignals.
    bool switchSignals(bool on) {
        std::string_view wanted = on ? "Zvučni signali: Uključeno" : "Zvučni signali: Isključeno";
        if (run_->screen().shows(wanted)) return true;
        if (!menuShown(run_->screen())) return false;
        note(on ? "signals on" : "signals off");
        send("Z");
        return run_->waitUntil([&](const VtermScreen& s) { return s.shows(wanted); },
                               milliseconds(2000));
    }

    // A screen visited with the signals on, a few keys typed there.
    void visitWithSignals() {
        if (!switchSignals(true)) return;
        char screen = screenKeys[static_cast<std::size_t>(input_.below(screenKeys.size()))];
        note(std::string("menu key ") + screen + " with the signals on");
        send(std::string(1, screen));
        run_->settle(milliseconds(100), milliseconds(1000));
        for (int actions = 1 + input_.below(4); actions > 0; --actions) {
            type(1 + input_.below(3));
            check();
        }
    }

    // One screen of the menu: opened, fed random input, left again for the menu.
    void visit(char screen) {
        if (!goHome()) ++stuck_[lastScreen_];
        lastScreen_ = screen;
        ++visits_[screen];
        if (screen == 'Z') {
            visitWithSignals();
            return;
        }
        note(std::string("menu key ") + screen);
        send(std::string(1, input_.chance(0.5) ? screen : static_cast<char>(std::tolower(screen))));
        run_->settle(milliseconds(100), milliseconds(1000));
        if (screen == 'C' && input_.chance(0.6)) {
            std::string number = std::to_string(1001 + input_.below(132)).substr(1);
            note("practice text ta" + number + ".txt");
            send("ta" + number + ".txt\r");
        }
        for (int actions = 3 + input_.below(12); actions > 0; --actions) act();
    }

    void act() {
        int kind = input_.below(100);
        if (small() && kind >= 40) kind = 95;  // keys wait while the notice shows: grow again
        if (kind < 40) {
            type(1 + input_.below(20));
        } else if (kind < 50) {
            sendNoted("a key's sequence", input_.sequence());
        } else if (kind < 56) {
            sendNoted("a cut sequence", input_.cutSequence());
            run_->pump(milliseconds(input_.below(80)));
        } else if (kind < 60) {
            sendNoted("an overlong sequence", input_.overlongSequence());
        } else if (kind < 66) {
            sendNoted("a UTF-8 fragment", input_.utf8Fragment());
            run_->pump(milliseconds(input_.below(50)));
        } else if (kind < 72) {
            sendNoted("a burst", input_.burst(static_cast<std::size_t>(100 + input_.below(3000))));
        } else if (kind < 76) {
            sendNoted("a paste", input_.paste(static_cast<std::size_t>(1000 + input_.below(8000))));
        } else if (kind < 82) {
            note("Escape alone");
            send("\x1b");
            run_->pump(milliseconds(60));
        } else if (kind < 90) {
            note("a pause");
            run_->pump(milliseconds(50 + input_.below(700)));
        } else {
            resizeRandomly();
        }
        check();
    }

    void type(int keys) {
        note("typing " + std::to_string(keys) + " keys");
        bool fast = input_.chance(0.5);
        for (; keys > 0; --keys) {
            send(withoutReservedKeys(input_.key()));
            run_->pump(milliseconds(fast ? 0 : input_.below(25)));
        }
    }

    void sendNoted(const std::string& what, const std::string& bytes) {
        note(what + " of " + std::to_string(bytes.size()) + " bytes");
        send(withoutReservedKeys(bytes));
    }

    void resizeRandomly() {
        int kind = input_.below(10);
        if (small() || kind >= 5) {
            resize(80 + input_.below(141), 25 + input_.below(46));
        } else if (kind >= 3) {
            resize(80, 25);
        } else {
            bool narrow = input_.chance(0.7), low = !narrow || input_.chance(0.5);
            resize(narrow ? 20 + input_.below(60) : 80, low ? 5 + input_.below(20) : 25);
        }
    }

    // Resizes the terminal and waits for the program's answer: the notice for a terminal
    // too small, or its screen painted whole in the middle of a larger one.
    void resize(int columns, int rows) {
        if (columns == columns_ && rows == rows_) ++columns;  // the kernel tells only a change
        note("resize to " + std::to_string(columns) + "x" + std::to_string(rows));
        std::size_t before = run_->output().size();
        run_->resize(columns, rows);
        columns_ = columns;
        rows_ = rows;
        ++resizes_;
        bool answered = run_->waitUntil(
            [&](const VtermScreen& s) {
                return run_->output().size() > before && (small() || onlyTheCentreIsPainted(s));
            },
            resizeAnswerLimit);
        if (!answered && !ended())
            throw Failure{"no answer to a resize to " + std::to_string(columns) + "x" +
                          std::to_string(rows) + " within 5 s"};
    }

    bool small() const { return columns_ < 80 || rows_ < 25; }

    // Back to the main menu, the way a user would find: Escape, Enter, N to a question.
    bool goHome() {
        if (small()) resize(80 + input_.below(41), 25 + input_.below(16));
        static constexpr std::string_view ways[] = {"\x1b", "\r", "n", "\x1b", "\r", " "};
        for (int attempt = 0; attempt < 18; ++attempt) {
            run_->settle(milliseconds(150), milliseconds(2000));
            check();
            if (menuShown(run_->screen()) && switchSignals(false)) return true;
            note("on the way to the menu");
            send(std::string(ways[attempt % std::size(ways)]));
        }
        return menuShown(run_->screen()) && switchSignals(false);
    }

    // Types the bytes; a program that takes none of them for a long time hangs.
    void send(const std::string& bytes) {
        std::size_t taken = run_->sendWhileRunning(bytes, inputStallLimit);
        sent_ += taken;
        if (taken < bytes.size() && !ended())
            throw Failure{"the program took no input for " +
                          std::to_string(inputStallLimit.count() / 1000) + " s (it is " +
                          (processState(run_->pid()) == 'R' ? "running" : "waiting") + ")"};
    }

    void note(std::string action) {
        if (options_.trace) std::printf("%8.2f %s\n", secondsSince(started_), action.c_str());
        recent_.push_back(std::move(action));
        if (recent_.size() > 12) recent_.pop_front();
        ++actions_;
    }

    bool ended() { return run_->waitForExit(milliseconds(0)).has_value(); }

    // The program still runs, no sanitizer has spoken, and its memory is sampled.
    void check() {
        if (!logs_.reports().empty()) {
            // The report is read once the program has written it whole and ended.
            run_->waitForExit(seconds(10));
            throw Failure{"a sanitizer report:\n" + logs_.reports()};
        }
        if (std::optional<int> status = run_->waitForExit(milliseconds(0))) {
            // Ending at the closing screen, or by a Ctrl+C that a sequence came to mean, is
            // a way out the input found, not a fault: the soak starts the program again.
            bool normal = WIFEXITED(*status) &&
                          (WEXITSTATUS(*status) == 0 || WEXITSTATUS(*status) == 128 + SIGINT);
            if (!normal) throw Failure{"the program " + describeEnd(*status)};
            ++restarts_;
            note("the program ended (" + describeEnd(*status) + "); started again");
            start();
            return;
        }
        double now = secondsSince(started_);
        if (now - lastSample_ >= 0.5) {
            trace_.sample(run_->pid());
            lastSample_ = now;
        }
    }

    static std::string describeEnd(int status) {
        if (WIFSIGNALED(status)) return "was killed by signal " + std::to_string(WTERMSIG(status));
        return "ended with exit code " + std::to_string(WEXITSTATUS(status));
    }

    // Out through the main menu's exit, or by SIGTERM from a screen the soak cannot leave,
    // and the reports made at the end (leaks) read.
    void finish() {
        bool home = goHome() || goHome();
        int expected = 0;
        if (home) {
            note("menu key I, then a key on the closing screen");
            send("I");
            run_->waitUntil([](const VtermScreen& s) { return s.shows("Hvala Vam"); });
            run_->settle(milliseconds(300));
            send("x");
        } else {
            note("SIGTERM, the menu out of reach");
            run_->signal(SIGTERM);
            expected = 128 + SIGTERM;
        }
        // Leak checks at the end take their time.
        std::optional<int> status = run_->waitForExit(seconds(60));
        if (!status) throw Failure{"the program did not end after its closing screen"};
        if (std::string reports = logs_.reports(); !reports.empty())
            throw Failure{"a sanitizer report at the end:\n" + reports};
        if (!WIFEXITED(*status) || WEXITSTATUS(*status) != expected)
            throw Failure{"the program " + describeEnd(*status) + " at its end"};
        finishTrace();
    }

    void judgeMemory() {
        std::optional<long> growth = trace_.lastingGrowth();
        if (!growth) return;
        largestGrowth_ = std::max(largestGrowth_, *growth);
        if (*growth > growthLimitKilobytes)
            throw Failure{"memory grew by " + std::to_string(*growth / 1024) +
                          " MB and stayed grown (from " + std::to_string(trace_.first() / 1024) +
                          " MB to " + std::to_string(trace_.last() / 1024) + " MB)"};
    }

    // The memory of the run that ends now is judged, and kept for the summary.
    void finishTrace() {
        judgeMemory();
        memoryFrom_ = memoryFrom_ ? memoryFrom_ : trace_.first();
        memoryTo_ = trace_.last() ? trace_.last() : memoryTo_;
    }

    void reportProgress() {
        double now = secondsSince(started_);
        if (now - lastReport_ < 15) return;
        lastReport_ = now;
        judgeMemory();
        std::printf("soak: %.0f s, %zu kB sent, %d screens, %d resizes, %ld MB resident\n", now,
                    sent_ / 1024, visitCount(), resizes_, trace_.last() / 1024);
        std::fflush(stdout);
    }

    int visitCount() const {
        int count = 0;
        for (const auto& [screen, visits] : visits_) count += visits;
        return count;
    }

    std::string visitsByScreen() const {
        std::string text;
        for (const auto& [screen, visits] : visits_) {
            text += ' ';
            text += screen;
            text += "x" + std::to_string(visits);
        }
        return text;
    }

    void summarise() {
        std::string screens = "soak: screens:" + visitsByScreen();
        if (!stuck_.empty()) {
            screens += "; not left for the menu:";
            for (const auto& [screen, times] : stuck_) screens += std::string(" ") + screen;
        }
        std::printf(
            "soak: passed: %.0f s, seed %llu, %zu kB in %d actions, %d resizes, %d restarts\n"
            "soak: memory %ld MB to %ld MB, lasting growth %ld MB (%ld MB allowed)\n%s\n",
            secondsSince(started_), static_cast<unsigned long long>(options_.seed), sent_ / 1024,
            actions_, resizes_, restarts_, memoryFrom_ / 1024, memoryTo_ / 1024,
            largestGrowth_ / 1024, growthLimitKilobytes / 1024, screens.c_str());
    }

    void report(const std::string& what) {
        std::fprintf(stderr, "soak: FAILED after %.1f s: %s\nsoak: %s\nsoak: the last actions:\n",
                     secondsSince(started_), what.c_str(), replay_.c_str());
        for (const std::string& action : recent_) std::fprintf(stderr, "  %s\n", action.c_str());
        if (run_)
            std::fprintf(stderr, "soak: the terminal (%dx%d):\n%s", columns_, rows_,
                         rowsOf(run_->screen()).c_str());
    }

    Options options_;
    RandomInput input_;
    std::mt19937_64 engine_{options_.seed ^ 0x5eed};
    std::string replay_;
    SanitizerLogs logs_;
    std::unique_ptr<WorkingDirectory> directory_;
    std::unique_ptr<PtySession> run_;
    int columns_ = 80;
    int rows_ = 25;
    Clock::time_point started_ = Clock::now();
    MemoryTrace trace_;
    double lastSample_ = -1;
    double lastReport_ = 0;
    std::deque<std::string> recent_;
    std::map<char, int> visits_;
    std::map<char, int> stuck_;
    char lastScreen_ = '-';
    std::size_t sent_ = 0;
    int actions_ = 0;
    int resizes_ = 0;
    int restarts_ = 0;
    long largestGrowth_ = 0;
    long memoryFrom_ = 0;
    long memoryTo_ = 0;
};

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    std::random_device entropy;
    options.seed = (std::uint64_t{entropy()} << 32) ^ entropy();
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--trace") {
            options.trace = true;
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;
        char* end = nullptr;
        if (word == "--seconds") {
            options.seconds = std::strtod(argv[++i], &end);
            if (*end != '\0' || options.seconds <= 0) return std::nullopt;
        } else if (word == "--seed") {
            options.seed = std::strtoull(argv[++i], &end, 10);
            if (*end != '\0') return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace
}  // namespace tasto::soak

int main(int argc, char** argv) {
    std::optional<tasto::soak::Options> options = tasto::soak::parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: tasto_soak [--seconds N] [--seed N] [--trace]\n");
        return 2;
    }
    // A write to the terminal after the program is gone must not end the soak.
    ::signal(SIGPIPE, SIG_IGN);
    return tasto::soak::Soak(*options).run();
}
