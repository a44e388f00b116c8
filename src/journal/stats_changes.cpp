/*
 * Carries out the three changes to a journal and reports each outcome as a message and an exit
 * code. The steps that can refuse a request come before the journal is opened for writing: the
 * name is checked, the file to merge is opened, the user is asked. A JournalError from opening or
 * changing a journal is caught here and goes through sayJournalError, so callers see a return code
 * instead.
 */
#include "journal/stats_changes.h"

#include <cctype>
#include <optional>

#include "i18n/messages.h"
#include "journal/journal_erase.h"
#include "journal/journal_file.h"
#include "journal/journal_merge.h"
#include "journal/journal_reading.h"
#include "journal/learner_name.h"
#include "journal/sqlite_journal.h"

namespace tasto {

namespace {

// The same value goes to describeJournalError, so a message about a busy journal can name the wait
// that was really made.
constexpr auto busyTimeout = std::chrono::milliseconds(1000);

// `after` follows the description directly, so it brings its own punctuation, as in "; nothing was
// erased".
void sayJournalError(StatsOutput& output, const std::string& path, const JournalError& error,
                     std::string_view after = {}) {
    output.err << "tasto stats: "
               << fill(tr("the journal {1} {2}"), {path, describeJournalError(error, busyTimeout)})
               << after << "\n";
}

// Yes in either language, as the user types it.
bool saidYes(std::string answer) {
    // The cast to unsigned char is needed because tolower is undefined for the negative values a
    // plain char can have, such as bytes of UTF-8 letters.
    for (char& c : answer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // For an answer of blanks alone the search gives npos and everything is erased. Below, npos +
    // 1 wraps to 0, so an empty answer stays empty. " Yes \r" becomes "yes".
    answer.erase(0, answer.find_first_not_of(" \t"));
    answer.erase(answer.find_last_not_of(" \t\r\n") + 1);
    return answer == "y" || answer == "yes" || answer == "d" || answer == "da";
}

}  // namespace

int setLearnerNameCommand(const JournalLocation& journal, std::string_view name,
                          StatsOutput& output) {
    // No value means the name was refused, and the journal is not opened. An empty string is an
    // accepted value and is told apart further down.
    std::optional<std::string> accepted = acceptedLearnerName(name);
    if (!accepted) {
        output.err << "tasto stats: "
                   << fill(tr("--name takes a name of at most {1} characters, without control "
                              "characters"),
                           {std::to_string(longestLearnerName)})
                   << "\n";
        return 2;
    }
    try {
        Database database = openJournalForWriting(journal, journalSchema(), busyTimeout);
        setLearnerName(database, *accepted);
    } catch (const JournalError& error) {
        sayJournalError(output, journal.path, error);
        return 1;
    }
    if (accepted->empty())
        output.out << fill(tr("The journal {1} has no learner's name now."), {journal.path})
                   << "\n";
    else
        output.out << fill(tr("The learner's name in {1} is now \"{2}\"."),
                           {journal.path, *accepted})
                   << "\n";
    return 0;
}

// The other file is opened first, so a missing or unreadable one ends the command before the
// learner's own journal is opened for writing.
int mergeCommand(const JournalLocation& journal, const std::string& file, StatsOutput& output) {
    const std::string_view nothingMerged = tr("; nothing was merged");
    std::optional<ReadableJournal> other;
    try {
        other = openJournalForReading(file, journalSchema(), busyTimeout);
    } catch (const JournalError& error) {
        sayJournalError(output, file, error, nothingMerged);
        return 1;
    }
    if (!other) {
        output.err << "tasto stats: " << fill(tr("there is no file {1}"), {file}) << nothingMerged
                   << "\n";
        return 1;
    }
    // Declared outside the try so that it outlives it: opening and merging need separate handlers,
    // because only the merge can fail through either file.
    std::optional<Database> own;
    try {
        own = openJournalForWriting(journal, journalSchema(), busyTimeout);
    } catch (const JournalError& error) {
        sayJournalError(output, journal.path, error, nothingMerged);
        return 1;
    }
    MergeCounts counts;
    try {
        counts = mergeJournal(*own, other->database);
    } catch (const JournalError& error) {
        // What is wrong is nearly always the other file; a failure to write the learner's
        // own journal says so in its own words.
        bool theirs =
            error.fault == JournalFault::damaged || error.fault == JournalFault::notAJournal ||
            error.fault == JournalFault::newerSchema || error.fault == JournalFault::notADatabase;
        // The four faults above concern what a file contains and name `file`; the rest, such as a
        // full disk, name the learner's journal.
        sayJournalError(output, theirs ? file : journal.path, error, nothingMerged);
        return 1;
    }
    output.out << fill(tr("From {1} into {2}: {3}, {4}."),
                       {file, journal.path,
                        counted(counts.added, "{1} exercise added", "{1} exercises added"),
                        counted(counts.alreadyThere, "{1} was there already",
                                "{1} were there already")})
               << "\n";
    return 0;
}

// Looks for the journal before asking, so nobody has to confirm the erasing of a journal that does
// not exist; that case counts as done.
int forgetCommand(const JournalLocation& journal, bool confirmed, StatsOutput& output) {
    std::optional<ReadableJournal> existing;
    try {
        existing = openJournalForReading(journal.path, journalSchema(), busyTimeout);
    } catch (const JournalError& error) {
        sayJournalError(output, journal.path, error, tr("; nothing was erased"));
        return 1;
    }
    if (!existing) {
        output.out << fill(tr("There is no journal {1}: there is nothing to erase."),
                           {journal.path})
                   << "\n";
        return 0;
    }
    // Lets go of the reading handle, so it is not held while the user thinks or while the journal
    // is opened again for writing.
    existing.reset();
    if (!confirmed) {
        // `ask` is empty where there is no terminal, and calling an empty std::function would
        // throw.
        if (!output.ask) {
            output.err << "tasto stats: "
                       << fill(tr("--forget erases every exercise in {1}; add --yes to erase "
                                  "them where no one can be asked"),
                               {journal.path})
                       << "\n";
            return 2;
        }
        std::string question =
            fill(tr("Erase every exercise in {1} and the learner's name? It cannot be undone. "
                    "[yes/no] "),
                 {journal.path});
        // An empty answer, which is also what the end of input gives, counts as no.
        if (!saidYes(output.ask(question))) {
            output.out << tr("Nothing was erased.") << "\n";
            return 1;
        }
    }
    int64_t erased = 0;
    try {
        Database database = openJournalForWriting(journal, journalSchema(), busyTimeout);
        erased = eraseJournal(database);
    } catch (const JournalError& error) {
        sayJournalError(output, journal.path, error, tr("; nothing was erased"));
        return 1;
    }
    output.out << fill(tr("{1} erased from {2}."),
                       {counted(erased, "{1} exercise", "{1} exercises"), journal.path})
               << "\n";
    return 0;
}

}  // namespace tasto
