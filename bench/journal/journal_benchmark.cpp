// The journal measured as the program uses it: the time one more exercise adds to the end
// of an exercise (SQLite on the disk of the build directory, not a RAM disk), and the
// built `tasto stats` reading a journal of 100,000 exercises, in wall time and in the
// largest resident memory, and the size of the page `tasto stats --html` writes of it.
// `tasto stats` on an empty journal runs beside it, the floor of starting a process and
// opening a file. Each figure gets its verdict; the exit status says only whether the
// measurement could be made, as a benchmark's verdicts never fail a build.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "dos/exercise_record.h"
#include "journal/sqlite_journal.h"

namespace tasto {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int journalSize = 100'000;
constexpr int recordsTimed = 2'000;
constexpr int statsRuns = 7;
constexpr double recordTargetMs = 1.0;
constexpr double statsTargetSeconds = 0.3;
constexpr double statsTargetMegabytes = 30;
constexpr double pageTargetMegabytes = 2;

const char* verdict(bool met) {
    return met ? "met" : "NOT MET";
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Exercises as a learner leaves them: drills, lessons, texts and speed tests in a mix, each
// with a few misses, a neighbour key typed instead, and some hundred milliseconds a key.
class ExerciseMaker {
public:
    ExerciseRecord next() {
        int which = pick(100);
        if (which < 35)
            return typed(ExerciseKind::characterDrill, "Samo mala slova", lowercase, 27);
        if (which < 40) return typed(ExerciseKind::ownLetters, "čćžđš", "čćžđš", 27);
        if (which < 45) return typed(ExerciseKind::errorPractice, "eč", "ečkr", 27);
        if (which < 70)
            return typed(ExerciseKind::lessonPhrase, "LEKCIJA 2. -  FRAZA 1.", "asdfjklč", 27);
        if (which < 90)
            return typed(ExerciseKind::textPractice, "ta017.txt", textLetters, 59 * (1 + pick(6)));
        ExerciseRecord speed;
        speed.kind = ExerciseKind::speedTest;
        speed.keys = 60 + pick(300);
        speed.durationSeconds = 20 + pick(60);
        speed.keysPerMinute = speed.keys * 60 / speed.durationSeconds;
        speed.wordsPerMinute = speed.keysPerMinute / 5;
        return speed;
    }

private:
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    uint8_t letter(const std::vector<uint8_t>& letters) {
        return letters[static_cast<std::size_t>(pick(static_cast<int>(letters.size())))];
    }

    ExerciseRecord typed(ExerciseKind kind, const char* detail, const std::string& utf8Letters,
                         int keys) {
        std::vector<uint8_t> letters;
        for (std::string_view rest = utf8Letters; !rest.empty();) {
            auto decoded = decodeUtf8(rest);
            letters.push_back(*unicodeToCp852(decoded->value));
            rest.remove_prefix(decoded->length);
        }
        ExerciseRecord exercise;
        exercise.kind = kind;
        for (std::string_view rest = detail; !rest.empty();) {
            auto decoded = decodeUtf8(rest);
            exercise.detail += static_cast<char>(*unicodeToCp852(decoded->value));
            rest.remove_prefix(decoded->length);
        }
        int32_t errors = 0;
        int64_t milliseconds = 0;
        uint8_t before = 0;
        for (int position = 0; position < keys; ++position) {
            uint8_t due = position % 4 == 3 ? ' ' : letter(letters);
            CharacterRecord& c = characterOf(exercise, due);
            PairRecord* pair = position == 0 ? nullptr : &pairOf(exercise, before, due);
            before = due;
            ++c.expected;
            ++c.typedRight;
            int ms = 150 + pick(700);
            c.msToTypeRight += ms;
            milliseconds += ms;
            if (pair) {
                ++pair->expected;
                ++pair->typedRight;
                pair->msToTypeRight += ms;
            }
            if (pick(100) < 6) {
                uint8_t instead = letter(letters);
                if (instead == due) instead = instead == 'a' ? 's' : 'a';
                ++c.missed;
                ++c.missedOccurrences;
                if (pair) ++pair->missedOccurrences;
                ++errors;
                auto typed = std::find_if(c.typedInstead.begin(), c.typedInstead.end(),
                                          [&](const TypedInstead& t) { return t.key == instead; });
                if (typed == c.typedInstead.end())
                    c.typedInstead.push_back({instead, 1});
                else
                    ++typed->count;
            }
        }
        exercise.keys = keys;
        exercise.keystrokes = keys + errors;
        exercise.errors = errors;
        exercise.durationSeconds = std::max<int32_t>(1, static_cast<int32_t>(milliseconds / 1000));
        exercise.keysPerMinute = keys * 60 / exercise.durationSeconds;
        exercise.wordsPerMinute = exercise.keysPerMinute / 5;
        exercise.rating = errors > 1 ? "Previše grešaka !"_cp : "Dobar rezultat !"_cp;
        return exercise;
    }

    static CharacterRecord& characterOf(ExerciseRecord& exercise, uint8_t code) {
        for (CharacterRecord& c : exercise.characters)
            if (c.code == code) return c;
        exercise.characters.push_back({code, 0, 0, 0, 0, 0, {}});
        return exercise.characters.back();
    }

    static PairRecord& pairOf(ExerciseRecord& exercise, uint8_t before, uint8_t due) {
        for (PairRecord& p : exercise.pairs)
            if (p.before == before && p.due == due) return p;
        exercise.pairs.push_back({before, due, 0, 0, 0, 0});
        return exercise.pairs.back();
    }

    const std::string lowercase = "abcdefghijklmnopqrstuvwxyzćčžđš";
    const std::string textLetters = "aaaeeeiiioouujnnsttrrlkvpmdzgbcčšžćđhf,.";
    std::mt19937 random_{17};
};

struct Recording {
    double firstMs;
    double medianMs;
    double slowestTenthMs;
};

// `count` exercises into the journal, each record timed on its own.
Recording timeRecords(SqliteJournal& journal, ExerciseMaker& maker, int count) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        ExerciseRecord exercise = maker.next();
        auto start = SteadyClock::now();
        journal.record(exercise);
        times.push_back(
            std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
    }
    double first = times.front();
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    return {first, median(times), sorted[sorted.size() * 9 / 10]};
}

struct ProgramRun {
    double seconds;
    double megabytes;
    // Whether the program ended other than with status 0: killed, or a failure.
    bool failed;
};

// The built program with its output thrown away, and what it cost.
ProgramRun runProgram(const std::vector<std::string>& arguments, const std::string& journal) {
    auto start = SteadyClock::now();
    pid_t child = ::fork();
    if (child == 0) {
        int nothing = ::open("/dev/null", O_WRONLY);
        ::dup2(nothing, STDOUT_FILENO);
        ::setenv("TASTO_JOURNAL", journal.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(TASTO_PROGRAM)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(TASTO_PROGRAM, argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    bool failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    return {seconds, usage.ru_maxrss / 1024.0, failed};
}

// The arguments as shown, a page's file name as FILE.
std::string shownArguments(const std::vector<std::string>& arguments) {
    std::string shown;
    for (std::size_t i = 0; i < arguments.size(); ++i)
        shown += (i ? " " : "") +
                 (i > 0 && arguments[i - 1] == "--html" ? std::string("FILE") : arguments[i]);
    return shown;
}

// Says so where a run failed: its figures then measure no report.
ProgramRun medianRun(const std::vector<std::string>& arguments, const std::string& journal) {
    std::vector<double> seconds;
    double megabytes = 0;
    bool failed = false;
    for (int i = 0; i < statsRuns; ++i) {
        ProgramRun run = runProgram(arguments, journal);
        seconds.push_back(run.seconds);
        megabytes = std::max(megabytes, run.megabytes);
        failed |= run.failed;
    }
    if (failed)
        std::printf("tasto %s on %s failed, so its figures measure no report\n",
                    shownArguments(arguments).c_str(),
                    std::filesystem::path(journal).filename().c_str());
    return {median(seconds), megabytes, failed};
}

int run() {
    char pattern[] = "journal-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
        std::perror("journal benchmark: mkdtemp");
        return 1;
    }
    std::filesystem::path directory = std::filesystem::absolute(pattern);
    std::string path = (directory / "journal.sqlite3").string();
    std::string missingPath = (directory / "missing.sqlite3").string();
    ExerciseMaker maker;
    // What kept a figure from being measured: a record not written, a run of the program
    // that failed.
    int failures = 0;

    // Three years of practice, the rows stamped so.
    auto moment = std::chrono::system_clock::from_time_t(1'704'096'000);
    JournalOptions options;
    options.now = [&] { return moment += std::chrono::seconds(946); };
    {
        SqliteJournal journal({path, false}, options);
        Recording fresh = timeRecords(journal, maker, recordsTimed);
        for (int i = recordsTimed; i < journalSize - recordsTimed; ++i)
            journal.record(maker.next());
        Recording full = timeRecords(journal, maker, recordsTimed);
        if (!journal.report().empty()) {
            std::printf("%s\n", journal.report().c_str());
            ++failures;
        }
        // The first exercise of the next run opens the journal and checks the whole file.
        SqliteJournal nextRun({path, false}, options);
        Recording reopened = timeRecords(nextRun, maker, 1);
        bool met = fresh.medianMs < recordTargetMs && full.medianMs < recordTargetMs;
        std::printf(
            "recording an exercise: %.3f ms median in a new journal, %.3f ms at 100,000 "
            "(target < %.0f ms): %s\n",
            fresh.medianMs, full.medianMs, recordTargetMs, verdict(met));
        std::printf(
            "  the slowest tenth from %.3f ms and %.3f ms; the first, which makes the file, "
            "%.2f ms;\n  the first of a run at 100,000, which checks the whole file, %.1f ms\n",
            fresh.slowestTenthMs, full.slowestTenthMs, fresh.firstMs, reopened.firstMs);
    }
    std::printf("journal of %d exercises: %.1f MB\n", journalSize,
                static_cast<double>(std::filesystem::file_size(path)) / (1024 * 1024));

    ProgramRun floor = medianRun({"stats"}, missingPath);
    failures += floor.failed;
    ProgramRun stats = medianRun({"stats"}, path);
    failures += stats.failed;
    bool met = stats.seconds < statsTargetSeconds && stats.megabytes < statsTargetMegabytes;
    std::printf(
        "tasto stats over %d exercises: %.3f s median, %.1f MB at most (targets < %.1f s, "
        "< %.0f MB): %s\n",
        journalSize, stats.seconds, stats.megabytes, statsTargetSeconds, statsTargetMegabytes,
        verdict(met));
    std::printf("  beside it, tasto stats on a missing journal: %.3f s, %.1f MB\n", floor.seconds,
                floor.megabytes);
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"stats", "--kind", "text", "--since", "2025-06-01"},
             {"stats", "--csv-keys"},
             {"stats", "--html", (directory / "page.html").string()}}) {
        ProgramRun other = medianRun(arguments, path);
        failures += other.failed;
        std::printf("  tasto %s: %.3f s, %.1f MB\n", shownArguments(arguments).c_str(),
                    other.seconds, other.megabytes);
    }
    // The page the last run wrote, of every exercise of the journal.
    std::error_code noPage;
    auto pageBytes = std::filesystem::file_size(directory / "page.html", noPage);
    if (noPage) {
        std::printf("the page of %d exercises was not written\n", journalSize);
        ++failures;
    } else {
        double pageMegabytes = static_cast<double>(pageBytes) / (1024 * 1024);
        bool pageMet = pageMegabytes <= pageTargetMegabytes;
        std::printf("the page of %d exercises: %.2f MB (target at most %.0f MB): %s\n", journalSize,
                    pageMegabytes, pageTargetMegabytes, verdict(pageMet));
    }
    std::error_code ignored;
    if (!std::getenv("TASTO_BENCH_KEEP")) std::filesystem::remove_all(directory, ignored);
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace tasto

int main() {
    return tasto::run();
}
