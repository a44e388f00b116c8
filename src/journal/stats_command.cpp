/*
 * Turns the arguments of `tasto stats` into one action and an exit code. parseArguments collects
 * them in StatsOptions and checks that they go together; runStatsCommand then shows a class
 * report, shows the learner's own journal or hands over to one of the commands that change it.
 * Reports go to the output stream and warnings about a journal to the error stream, so redirected
 * data stays free of them. The overload at the end supplies the real streams, built on file
 * descriptors, and a way to ask the user when there is a terminal.
 */
#include "journal/stats_command.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <streambuf>

#include "i18n/messages.h"
#include "journal/class_report.h"
#include "journal/journal_reading.h"
#include "journal/journal_schema.h"
#include "journal/journal_time.h"
#include "journal/learner_name.h"
#include "journal/sqlite_journal.h"
#include "journal/stats_changes.h"
#include "journal/stats_csv.h"
#include "journal/stats_html.h"
#include "journal/stats_text.h"

namespace tasto {

namespace {

// Used for every opening in this file and for describing its failures. The commands that change
// the journal have their own constant, so a new value here does not reach them.
constexpr auto busyTimeout = std::chrono::milliseconds(1000);

// Kept untranslated here; tr is applied where the text is printed. A new option needs a line here
// as well as a branch in parseArguments.
constexpr std::string_view usage = trLater(
    "usage: tasto stats [--since YYYY-MM-DD] [--kind drill|lesson|text|speed]\n"
    "                   [--html FILE | --csv | --csv-keys | --csv-pairs]\n"
    "       tasto stats --name NAME | --merge FILE | --forget [--yes]\n"
    "       tasto stats --class [--html FILE] [--since DATE] [--kind KIND] FILE...\n"
    "Shows the journal of finished exercises: totals, keys per minute and keys right\n"
    "over time, the days practised, the time a day in the last two weeks, the best\n"
    "and latest results of each kind, the weakest characters, the slowest and the\n"
    "most missed pairs of characters, and what to practise next: the prepared texts\n"
    "that hold the weakest and, on the last line, the characters to type into the\n"
    "own letters drill (menu O).\n"
    "  --html FILE   write it as one HTML page with charts to FILE\n"
    "  --csv         write every exercise as CSV to standard output\n"
    "  --csv-keys    write every character of every exercise as CSV\n"
    "  --csv-pairs   write every pair of consecutive characters of every exercise\n"
    "                as CSV\n"
    "  --since DATE  only the exercises of that local day and later\n"
    "  --kind KIND   only drills (every character drill), lessons, texts or speed\n"
    "                tests\n"
    "  --name NAME   set the learner's name the journal is kept for (\"\" clears it)\n"
    "  --merge FILE  add the exercises of another journal (a copy, the browser's\n"
    "                download) that this one does not hold yet; FILE is only read\n"
    "  --forget      erase every exercise and the learner's name, after asking;\n"
    "                where no one can be asked (no terminal), only with --yes too\n"
    "  --class       one line for each learner of the journals given (files gathered\n"
    "                from learners, only read): exercises, time, the latest and best\n"
    "                keys per minute, keys right, the trend and the weakest letters\n"
    "The journal is $TASTO_JOURNAL, or journal.sqlite3 in $XDG_DATA_HOME/tasto\n"
    "(~/.local/share/tasto when XDG_DATA_HOME is not set).\n");

// `report` is the default and also stands for "nothing chosen yet", which chooseOutput and
// checkCombination rely on.
enum class Output { report, html, csv, csvKeys, csvPairs };

// What changes the journal instead of showing it.
enum class Change { none, name, merge, forget };

// The defaults describe a plain `tasto stats`: a text report of the whole journal, with nothing
// changed.
struct StatsOptions {
    Output output = Output::report;
    // Not empty when `output` is html, because parseArguments refuses an empty file name.
    std::string htmlFile;
    // Both parts are optional; a part without a value does not narrow the report.
    ExerciseFilter filter;
    Change change = Change::none;
    // The name, or the file to merge.
    std::string changeValue;
    // Accepted only together with --forget, in either order, since the check waits until all
    // arguments are read.
    bool yes = false;
    // Acted on after parsing has succeeded, so a wrong argument beside --help still ends in the
    // error and exit code 2.
    bool help = false;
    // --class, and the journals it reports on.
    bool classReport = false;
    // Collects each argument that is not an option, even before --class has been seen. Without
    // --class, checkCombination refuses them.
    std::vector<std::string> journals;
};

// Carries a message that is already translated. runStatsCommand catches it, prints it followed by
// the usage and returns 2.
struct ArgumentError : Exception {
    explicit ArgumentError(std::string line) : message(std::move(line)) {}
    const char* what() const noexcept override { return message.c_str(); }

    std::string message;
};

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Checks the shape first and the calendar after it. 2024-02-29 passes because 28 + 1 days are
// allowed; 2023-02-29 fails because 28 + 0 are.
bool isDate(const std::string& text) {
    // The length comes first, which keeps the fixed positions used here and below inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    // With digits alone left in these places, std::stoi cannot meet a sign or a blank, nor throw
    // for want of a number.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    int year = std::stoi(text.substr(0, 4));
    int month = std::stoi(text.substr(5, 2));
    int day = std::stoi(text.substr(8, 2));
    static constexpr int daysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month has to be in range before it serves as an index into daysIn.
    if (month < 1 || month > 12 || day < 1) return false;
    // The bool counts as 0 or 1, which gives February its extra day.
    return day <= daysIn[month - 1] + (month == 2 && leapYear(year));
}

// An empty result means that no filter is set; showJournal uses that to choose its words when no
// exercise is found. With a date alone the English sentence reads "Only exercises from 2024-03-01
// on."
std::string narrowedTo(const ExerciseFilter& filter) {
    if (!filter.family && !filter.since) return {};
    std::string_view which = filter.family ? tr(familyPlural(*filter.family)) : tr("exercises");
    if (filter.since) return fill(tr("Only {1} from {2} on."), {which, *filter.since});
    return fill(tr("Only {1}."), {which});
}

// An option's value, given as "--name value" or "--name=value".
std::string optionValue(const std::vector<std::string>& arguments, std::size_t& i,
                        const std::string& name) {
    // Expects that isOption has matched, so anything longer than the name goes on with "=". For
    // "--since=2024-03-01" the name has 7 characters and the value starts at 8. "--name=" gives an
    // empty value.
    const std::string& argument = arguments[i];
    if (argument.size() > name.size()) return argument.substr(name.size() + 1);
    if (i + 1 == arguments.size()) throw ArgumentError{fill(tr("{1} needs a value"), {name})};
    // Moves the caller's index on, so the loop in parseArguments does not read the value as an
    // argument. A value that starts with a dash is taken as it is.
    return arguments[++i];
}

// The "=" is part of the comparison so that a longer word such as "--names" does not pass for
// "--name". Searching backwards from position 0 tests the beginning alone.
bool isOption(const std::string& argument, const std::string& name) {
    return argument == name || argument.rfind(name + "=", 0) == 0;
}

// Repeating the same choice is allowed: with "--html a --html b" the later file name is the one
// kept.
void chooseOutput(StatsOptions& options, Output output) {
    if (options.output != Output::report && options.output != output)
        throw ArgumentError{
            std::string(tr("choose one of --html, --csv, --csv-keys and --csv-pairs"))};
    options.output = output;
}

// Works as chooseOutput does: two different changes are refused, while the same one given twice
// keeps its last value.
void chooseChange(StatsOptions& options, Change change) {
    if (options.change != Change::none && options.change != change)
        throw ArgumentError{std::string(tr("choose one of --name, --merge and --forget"))};
    options.change = change;
}

// A change of the journal is asked for on its own.
void checkCombination(const StatsOptions& options) {
    // A filter counts as showing too, so --forget --since is refused instead of erasing more than
    // the user may have meant.
    bool showing =
        options.output != Output::report || options.filter.since || options.filter.family;
    if (options.change != Change::none && showing)
        throw ArgumentError{std::string(tr("--name, --merge and --forget take no other options"))};
    if (options.yes && options.change != Change::forget)
        throw ArgumentError{std::string(tr("--yes goes with --forget"))};
    // File names belong to --class alone. Without it the first one is reported as an unknown
    // argument, and the class checks below are passed over.
    if (!options.classReport) {
        if (!options.journals.empty())
            throw ArgumentError{fill(tr("unknown argument '{1}'"), {options.journals.front()})};
        return;
    }
    // A class report has no CSV form; showClass depends on this and tells only html from the rest.
    if (options.change != Change::none ||
        (options.output != Output::report && options.output != Output::html))
        throw ArgumentError{std::string(tr("--class shows a report or, with --html, a page"))};
    if (options.journals.empty())
        throw ArgumentError{std::string(tr("--class needs the journal files of the learners"))};
}

// Reads from left to right and stops at the first wrong argument. What depends on several options
// together is left to checkCombination, so their order does not matter.
StatsOptions parseArguments(const std::vector<std::string>& arguments) {
    StatsOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument counts as a file name. A lone "-" does not: it starts with a dash,
        // matches no option and ends as an unknown argument, unless "--" came before it.
        if (optionsEnded || argument.empty() || argument[0] != '-') {
            options.journals.push_back(argument);
        } else if (argument == "--") {
            // From here on names that start with a dash are taken as files.
            optionsEnded = true;
        } else if (argument == "--class") {
            options.classReport = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--csv") {
            chooseOutput(options, Output::csv);
        } else if (argument == "--csv-keys") {
            chooseOutput(options, Output::csvKeys);
        } else if (argument == "--csv-pairs") {
            chooseOutput(options, Output::csvPairs);
        } else if (isOption(argument, "--name")) {
            chooseChange(options, Change::name);
            // An empty value is let through here, unlike for --merge and --html, because it clears
            // the name.
            options.changeValue = optionValue(arguments, i, "--name");
        } else if (isOption(argument, "--merge")) {
            chooseChange(options, Change::merge);
            options.changeValue = optionValue(arguments, i, "--merge");
            if (options.changeValue.empty())
                throw ArgumentError{std::string(tr("--merge needs a file name"))};
        } else if (argument == "--forget") {
            chooseChange(options, Change::forget);
        } else if (argument == "--yes") {
            options.yes = true;
        } else if (isOption(argument, "--html")) {
            chooseOutput(options, Output::html);
            options.htmlFile = optionValue(arguments, i, "--html");
            if (options.htmlFile.empty())
                throw ArgumentError{std::string(tr("--html needs a file name"))};
        } else if (isOption(argument, "--since")) {
            std::string date = optionValue(arguments, i, "--since");
            // Checked here, so the filter holds a real calendar date whenever it holds one at all.
            if (!isDate(date))
                throw ArgumentError{
                    fill(tr("--since wants a date as YYYY-MM-DD, not '{1}'"), {date})};
            options.filter.since = date;
        } else if (isOption(argument, "--kind")) {
            std::string kind = optionValue(arguments, i, "--kind");
            // An unknown word leaves the filter without a value, which would mean "all kinds", so
            // it has to be refused at once.
            options.filter.family = familyNamed(kind);
            if (!options.filter.family)
                throw ArgumentError{
                    fill(tr("--kind is one of drill, lesson, text and speed, not '{1}'"), {kind})};
        } else {
            throw ArgumentError{fill(tr("unknown argument '{1}'"), {argument})};
        }
    }
    // Has to wait for the end of the loop: in "a.sqlite3 --class" the file comes before the option
    // that allows it.
    checkCombination(options);
    return options;
}

// The permissions a page gets: those of the page it replaces, else what the umask leaves
// of read and write for all, as for any file a command writes.
mode_t pageMode(const std::string& path) {
    // The mask 07777 keeps the permission bits and the set-id and sticky bits, and drops the file
    // type that st_mode also holds. When stat fails for whatever reason, the umask decides.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
    // The umask can be read only by setting it, so it is set to 0 and put back at once.
    mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this gives 0644.
    return 0666 & ~mask;
}

// The page under a name of its own first, so that a failure leaves no half page and an
// older page under FILE stays whole.
void writeHtmlFile(const std::string& path, const std::function<void(std::ostream&)>& writePage) {
    // The temporary name lies in the same directory as the page, because rename cannot move a file
    // to another file system. mkstemp replaces the six X in place, so `fresh` then holds the real
    // name.
    std::string fresh = path + ".XXXXXX";
    int descriptor = ::mkstemp(fresh.data());
    if (descriptor < 0) throw JournalError{JournalFault::failed, systemSays(errno)};
    // mkstemp makes a file that only its owner can read and write, and rename would carry that
    // mode over to the page.
    if (::fchmod(descriptor, pageMode(path)) != 0) {
        // Saved first, because close and unlink can overwrite errno.
        int error = errno;
        ::close(descriptor);
        ::unlink(fresh.c_str());
        throw JournalError{JournalFault::failed, systemSays(error)};
    }
    ::close(descriptor);
    {
        // Opened again by name to get a stream. The block around it closes the file before the
        // rename.
        std::ofstream page(fresh, std::ios::binary | std::ios::trunc);
        writePage(page);
        // Without the flush, a failure to write the last buffered part would go unseen until the
        // stream is closed, when the check below is already past. An earlier failure stays in the
        // stream's state.
        page.flush();
        if (!page) {
            ::unlink(fresh.c_str());
            throw JournalError{JournalFault::failed,
                               std::string(tr("the page could not be written"))};
        }
    }
    // On the same file system rename replaces an older page in one step, so a reader finds either
    // the old page or the new one.
    if (std::rename(fresh.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(fresh.c_str());
        throw JournalError{JournalFault::failed, systemSays(error)};
    }
}

// Ten characters are the length of YYYY-MM-DD, the form that --since takes too.
std::string localToday() {
    return journalTimes(std::chrono::system_clock::now()).local.substr(0, 10);
}

// Where a plain message goes: beside the CSV, never into it, and with the errors where it
// says why a change was not made.
std::ostream& messages(const StatsOptions& options, StatsOutput& output) {
    // Tested before the output form, which stays at its default when a change is asked for.
    if (options.change != Change::none) return output.err;
    bool csv = options.output == Output::csv || options.output == Output::csvKeys ||
               options.output == Output::csvPairs;
    // With --html a message still goes to standard output, since the page itself goes to a file.
    return csv ? output.err : output.out;
}

// What went wrong, in the words of reading: nothing here writes.
std::string readError(const JournalError& error) {
    // These two faults get words of their own here; the others are described as they are for the
    // commands that change the journal.
    if (error.fault == JournalFault::diskFull)
        return std::string(tr("could not be read: the disk is full"));
    if (error.fault == JournalFault::failed)
        return fill(tr("could not be read ({1})"), {error.detail});
    return describeJournalError(error, busyTimeout);
}

// One line on standard error for each row left out, up to a few, then how many more.
class SkippedRowWarnings {
public:
    // Keeps references to the stream and the path. Both have to outlive this object, because its
    // destructor still writes.
    SkippedRowWarnings(std::ostream& err, const std::string& path) : err_(err), path_(path) {}
    ~SkippedRowWarnings() {
        // The rest is known only when reading is over, hence the destructor. With 13 rows left out
        // there are 10 lines of their own, then one that says 3 more.
        if (count_ > shown)
            err_ << "tasto stats: " << fill(tr("the journal {1}:"), {path_}) << " "
                 << fill(trPlural("{1} more exercise left out, which cannot be read either",
                                  "{1} more exercises left out, which cannot be read either",
                                  count_ - shown),
                         {std::to_string(count_ - shown)})
                 << "\n";
    }
    // A copy would have a count of its own and write the closing line a second time.
    SkippedRowWarnings(const SkippedRowWarnings&) = delete;
    SkippedRowWarnings& operator=(const SkippedRowWarnings&) = delete;

    // Goes on counting past the limit, which is where the number in the closing line comes from.
    void operator()(const SkippedRow& row) {
        if (++count_ <= shown)
            err_ << "tasto stats: " << fill(tr("the journal {1}:"), {path_}) << " "
                 << fill(tr("exercise {1} left out, which cannot be read (it {2})"),
                         {std::to_string(row.id), std::string(tr(row.why))})
                 << "\n";
    }

private:
    static constexpr int64_t shown = 10;
    std::ostream& err_;
    const std::string& path_;
    int64_t count_ = 0;
};

// The exit code, once what was written has reached the output.
int finished(int code, StatsOutput& output) {
    // Output may still sit in the buffer, and a full disk shows only when it is written. Such a
    // failure turns even a successful code into 1.
    output.out.flush();
    if (!output.out) {
        output.err << "tasto stats: " << tr("the output could not be written") << "\n";
        return 1;
    }
    return code;
}

// The line of one learner's journal, read as `tasto stats` reads any.
LearnerLine readLearner(const std::string& path, const ExerciseFilter& filter,
                        StatsOutput& output) {
    // A JournalError ends here as an unread line, so one bad file does not stop the report on the
    // others.
    try {
        std::optional<ReadableJournal> journal =
            openJournalForReading(path, journalSchema(), busyTimeout);
        if (!journal) return unreadLine(path, std::string(tr("does not exist")));
        // An empty journal is a valid one: it gets a line with an empty summary and does not
        // affect the exit code, unlike a missing file.
        if (journal->empty) return learnerLine(path, "", JournalSummary{});
        if (!journal->readFromCopy.empty())
            output.err << "tasto stats: " << fill(tr("the journal {1}:"), {path}) << " "
                       << tr(journal->readFromCopy) << "\n";
        JournalSummary summary =
            summariseJournal(journal->database, filter, PairsRead::checkedOnly);
        SkippedRowWarnings skipped(output.err, path);
        // The summary gathers the rows it had to leave out; they are reported here, under this
        // journal's path.
        for (const SkippedRow& row : summary.skipped) skipped(row);
        return learnerLine(path, learnerName(journal->database), summary);
    } catch (const JournalError& error) {
        return unreadLine(path, readError(error));
    }
}

// Every journal is reported that can be; one that cannot makes the exit code 1.
int showClass(const StatsOptions& options, StatsOutput& output) {
    // All journals are read before anything is written, and the lines keep the order of the
    // arguments.
    std::vector<LearnerLine> learners;
    int code = 0;
    for (const std::string& path : options.journals) {
        learners.push_back(readLearner(path, options.filter, output));
        // Stays 1 once set, even if the later journals can be read and the report is written.
        if (learners.back().unread) code = 1;
    }
    ClassHeading heading{narrowedTo(options.filter)};
    if (options.output != Output::html) {
        writeClassReport(output.out, heading, learners);
        return code;
    }
    try {
        // The references captured here are good because writeHtmlFile calls the function before it
        // returns.
        writeHtmlFile(options.htmlFile,
                      [&](std::ostream& page) { writeClassPage(page, heading, learners); });
    } catch (const JournalError& error) {
        // Prints only the detail, because the file at fault is the page and the usual description
        // speaks of a journal.
        output.err << "tasto stats: " << fill(tr("cannot write {1}:"), {options.htmlFile}) << " "
                   << error.detail << "\n";
        return 1;
    }
    return code;
}

// Shows one journal in the chosen form. A journal that is missing or holds no exercises is not a
// failure: the user gets a message and the code is 0.
int showJournal(const StatsOptions& options, const std::string& path, StatsOutput& output,
                const std::string& preparedTexts) {
    std::optional<ReadableJournal> journal;
    try {
        journal = openJournalForReading(path, journalSchema(), busyTimeout);
    } catch (const JournalError& error) {
        output.err << "tasto stats: " << fill(tr("the journal {1} {2}"), {path, readError(error)})
                   << "\n";
        return 1;
    }
    // No value means there is no such file; other trouble in opening it comes as an exception.
    if (!journal) {
        messages(options, output)
            << fill(tr("There is no journal yet: {1} is made when the first exercise is finished."),
                    {path})
            << "\n";
        return 0;
    }
    if (journal->empty) {
        messages(options, output) << fill(tr("The journal {1} holds no exercises yet."), {path})
                                  << "\n";
        return 0;
    }
    // A note about how the journal was read, given on standard error so that it does not mix with
    // a report or CSV.
    if (!journal->readFromCopy.empty())
        output.err << "tasto stats: " << fill(tr("the journal {1}:"), {path}) << " "
                   << tr(journal->readFromCopy) << "\n";
    Database& database = journal->database;
    const ExerciseFilter& filter = options.filter;
    try {
        // Lives inside the try on purpose: when reading fails, its destructor writes the closing
        // line before the handler reports the error.
        SkippedRowWarnings skipped(output.err, path);
        // The warnings object cannot be copied, so the CSV writers get a small function that
        // refers to it and all rows share one count.
        auto warn = [&](const SkippedRow& row) { skipped(row); };
        // The CSV forms come before the summary, which they do not need. Rows go straight to the
        // output, so a failure midway can leave some already written, and the code is then 1.
        if (options.output == Output::csv) {
            writeExercisesCsv(output.out, database, filter, warn);
            return 0;
        }
        if (options.output == Output::csvKeys) {
            writeCharactersCsv(output.out, database, filter, warn);
            return 0;
        }
        if (options.output == Output::csvPairs) {
            writePairsCsv(output.out, database, filter, warn);
            return 0;
        }
        JournalSummary summary = summariseJournal(database, filter);
        for (const SkippedRow& row : summary.skipped) skipped(row);
        ReportHeading heading{path, narrowedTo(filter), localToday(), preparedTexts};
        // With nothing to show, --html writes no page either, and an older page under that name
        // stays as it is.
        if (summary.exercises == 0) {
            if (heading.narrowedTo.empty())
                output.out << fill(tr("The journal {1} holds no exercises yet."), {path}) << "\n";
            else
                output.out << fill(tr("Journal {1}"), {path}) << "\n"
                           << heading.narrowedTo << "\n"
                           << tr("No exercise is left.") << "\n";
            return 0;
        }
        if (options.output == Output::html) {
            // Has its own handler so that the message names the page; the outer one would name the
            // journal.
            try {
                writeHtmlFile(options.htmlFile, [&](std::ostream& page) {
                    writeHtmlReport(page, heading, summary, database, filter);
                });
            } catch (const JournalError& error) {
                output.err << "tasto stats: " << fill(tr("cannot write {1}:"), {options.htmlFile})
                           << " " << error.detail << "\n";
                return 1;
            }
            return 0;
        }
        // Colour is passed to the text report alone; the CSV and HTML forms above do not receive
        // it.
        writeTextReport(output.out, heading, summary, output.colour);
        return 0;
    } catch (const JournalError& error) {
        output.err << "tasto stats: " << fill(tr("the journal {1} {2}"), {path, readError(error)})
                   << "\n";
        return 1;
    }
}

}  // namespace

// Takes its surroundings as parameters: the environment, the streams and the question to the user.
// The overload at the end fills them in for a real run.
int runStatsCommand(const std::vector<std::string>& arguments, const EnvironmentLookup& environment,
                    StatsOutput output, const std::string& preparedTexts) {
    StatsOptions options;
    try {
        options = parseArguments(arguments);
    } catch (const ArgumentError& error) {
        // The usage follows the reason on the error stream, so a script that reads standard output
        // gets nothing from a wrong call.
        output.err << "tasto stats: " << error.message << "\n" << tr(usage);
        return 2;
    }
    if (options.help) {
        output.out << tr(usage);
        return 0;
    }
    // Comes before the learner's own journal is looked up: a class report reads only the files it
    // is given and works even when that journal is off.
    if (options.classReport) return finished(showClass(options, output), output);
    // No value means the journal is switched off; an empty path means there is no directory to
    // keep one in. Each has its own message.
    std::optional<JournalLocation> location = journalLocation(environment);
    if (!location) {
        messages(options, output) << tr("The journal is off (TASTO_JOURNAL=off): nothing is kept.")
                                  << "\n";
        // Having nothing to show is no failure, but a change that was asked for and cannot be made
        // is.
        return options.change == Change::none ? 0 : 1;
    }
    if (location->path.empty()) {
        messages(options, output)
            << tr("There is no journal: neither XDG_DATA_HOME nor HOME is set to keep one in.")
            << "\n";
        return options.change == Change::none ? 0 : 1;
    }
    int code = 0;
    // No default branch, so a compiler can warn when a new Change is not handled here.
    switch (options.change) {
        case Change::none:
            code = showJournal(options, location->path, output, preparedTexts);
            break;
        case Change::name:
            code = setLearnerNameCommand(*location, options.changeValue, output);
            break;
        case Change::merge:
            code = mergeCommand(*location, options.changeValue, output);
            break;
        case Change::forget:
            code = forgetCommand(*location, options.yes, output);
            break;
    }
    // The commands that change the journal write to the same buffered output, so their code passes
    // through the same check.
    return finished(code, output);
}

namespace {

// A stream onto a descriptor. The standard streams are not used: including <iostream>
// sets them up at every start of the program, which costs the screens half a megabyte of
// memory that only `tasto stats` would use.
class DescriptorBuffer final : public std::streambuf {
public:
    // Makes the whole array the put area, so characters collect there and overflow is called when
    // it is full.
    explicit DescriptorBuffer(int descriptor) : descriptor_(descriptor) {
        setp(buffer_, buffer_ + sizeof buffer_);
    }
    // A copy would keep pointers into the other object's array and write the same text again.
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;
    // Writes what is left, such as the usage text, which does not pass through finished. A failure
    // cannot be reported from here.
    ~DescriptorBuffer() override { sync(); }

protected:
    // Called when the buffer is full: it is written out and `c` becomes the first character of the
    // emptied one. An end-of-file value stores nothing and asks only for the writing.
    int_type overflow(int_type c) override {
        if (!flush()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        // The result must differ from eof, which the stream would take for a failure, even when
        // `c` itself was eof.
        return traits_type::not_eof(c);
    }
    int sync() override { return flush() ? 0 : -1; }

private:
    // One write may take only part of the text, so the loop goes on from where it stopped. A call
    // interrupted by a signal is repeated; a result of 0 counts as failure, since the loop might
    // otherwise not end.
    bool flush() {
        for (char* next = pbase(); next < pptr();) {
            ssize_t written = ::write(descriptor_, next, static_cast<std::size_t>(pptr() - next));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            next += written;
        }
        // Reached only when everything was written: the put area is empty again.
        setp(buffer_, buffer_ + sizeof buffer_);
        return true;
    }

    int descriptor_;
    // 16384 characters, so a long report takes few system calls.
    char buffer_[1 << 14];
};

// The question on standard error, the answer a line of standard input.
std::function<std::string(std::string_view)> askAtTheTerminal(std::ostream& err) {
    // Holds a reference to the stream, which must therefore outlive the returned function.
    return [&err](std::string_view question) {
        err << question;
        // The question ends without a newline; the flush makes it visible before the program
        // waits, whatever the stream's buffering.
        err.flush();
        std::string answer;
        char c = 0;
        for (;;) {
            // One byte at a time, so that nothing after the end of the line is taken from standard
            // input.
            ssize_t got = ::read(STDIN_FILENO, &c, 1);
            if (got < 0 && errno == EINTR) continue;
            // End of input or an error ends the answer with what has arrived so far, possibly
            // nothing.
            if (got <= 0 || c == '\n') break;
            answer += c;
        }
        return answer;
    };
}

}  // namespace

int runStatsCommand(const std::vector<std::string>& arguments, const std::string& preparedTexts) {
    const char* noColour = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    // Colour needs a terminal on standard output, a NO_COLOR that is unset or empty, and a TERM
    // other than "dumb".
    bool colour = ::isatty(STDOUT_FILENO) && !(noColour && *noColour) &&
                  !(term && std::string_view(term) == "dumb");
    // Declared before the streams that use them, so they are destroyed after them; their
    // destructors write out the rest.
    DescriptorBuffer outBuffer(STDOUT_FILENO), errBuffer(STDERR_FILENO);
    std::ostream out(&outBuffer), err(&errBuffer);
    // What goes wrong is said at once, as on an unbuffered standard error.
    err.setf(std::ios::unitbuf);
    StatsOutput output{out, err, colour};
    // The question appears on standard error and the answer comes from standard input, so both
    // must be terminals; standard output may be redirected. Otherwise `ask` stays empty and
    // --forget needs --yes.
    if (::isatty(STDIN_FILENO) && ::isatty(STDERR_FILENO)) output.ask = askAtTheTerminal(err);
    return runStatsCommand(arguments, processEnvironment(), output, preparedTexts);
}

}  // namespace tasto
