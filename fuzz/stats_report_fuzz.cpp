// Whatever rows a journal holds, in whatever order, with whatever days, figures and text:
// `tasto stats` reads them all without a fault, the report keeps to 80 columns and to
// printable text, the page to printable, well-formed text within its size, and the CSV to
// printable text.
//
// The input is a run of rows, each a few bytes of choice and then its fields:
//   kind  local-time  detail  rating  duration  keys-per-minute  errors  characters  pairs
// a kind being a byte (one past the known kinds is a kind of no program) whose top bit
// says the row was recorded in version 1, a text or a blob a length byte and its bytes
// (the pairs of a row of version 1 are none), a number a byte for a small one or a byte
// and eight for any.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dos/cp852.h"
#include "fuzz_check.h"
#include "journal/class_report.h"
#include "journal/exercise_kinds.h"
#include "journal/journal_schema.h"
#include "journal/shown_text.h"
#include "journal/stats_csv.h"
#include "journal/stats_html.h"
#include "journal/stats_summary.h"
#include "journal/stats_text.h"

namespace tasto {
namespace {

class Bytes {
public:
    explicit Bytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool atEnd() const { return bytes_.empty(); }

    uint8_t byte() {
        if (bytes_.empty()) return 0;
        uint8_t value = bytes_.front();
        bytes_ = bytes_.subspan(1);
        return value;
    }
    std::string text() {
        std::size_t length = byte();
        length = std::min(length, bytes_.size());
        std::string value(reinterpret_cast<const char*>(bytes_.data()), length);
        bytes_ = bytes_.subspan(length);
        return value;
    }
    // Small numbers in one byte, the largest and the most negative in nine.
    int64_t number() {
        uint8_t length = byte();
        if (length < 0xF8) return static_cast<int64_t>(length) - 0x40;
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i) value = value << 8 | byte();
        return static_cast<int64_t>(value);
    }

private:
    std::span<const uint8_t> bytes_;
};

void insertRows(Database& journal, Bytes& bytes) {
    Statement insert = journal.prepare(
        "INSERT INTO exercises (finished_utc, finished_local, kind, detail, keys, errors, "
        "duration_s, keys_per_minute, words_per_minute, rating, characters, identity, "
        "recorded_version, keystrokes, pairs) "
        "VALUES ('2026-12-20T08:00:00Z', ?, ?, ?, 35, ?, ?, ?, 0, ?, ?, ?, ?, 40, ?)");
    for (int rows = 0; !bytes.atEnd() && rows < 400; ++rows) {
        uint8_t choice = bytes.byte();
        bool version1 = choice & 0x80;
        uint8_t kind = (choice & 0x7F) % (exerciseKindNames.size() + 1);
        insert.bind(9, std::to_string(rows));
        insert.bind(10, int64_t{version1 ? 1 : 2});
        insert.bind(2, kind < exerciseKindNames.size() ? exerciseKindNames[kind].stored
                                                       : std::string_view("dance"));
        insert.bind(1, bytes.text());
        insert.bind(3, bytes.text());
        std::string rating = bytes.text();
        if (rating.empty())
            insert.bind(7, std::nullopt);
        else
            insert.bind(7, rating);
        insert.bind(5, bytes.number());
        insert.bind(6, bytes.number());
        int64_t errors = bytes.number();
        if (errors < 0)
            insert.bind(4, std::nullopt);
        else
            insert.bind(4, errors);
        std::string characters = bytes.text();
        insert.bindBlob(
            8, std::span(reinterpret_cast<const uint8_t*>(characters.data()), characters.size()));
        insert.step();
        insert.reset();
    }
}

// Characters only: every byte is part of well-formed UTF-8 of characters that are shown,
// and of the control codes only those `allowed` names.
void checkPrintable(std::string_view text, std::string_view allowed, const char* output) {
    while (!text.empty()) {
        std::optional<Utf8Char> decoded = decodeUtf8(text);
        fuzzCheck(decoded.has_value(), output);
        char32_t c = decoded->value;
        bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        fuzzCheck(!control || allowed.find(static_cast<char>(c)) != std::string_view::npos, output);
        fuzzCheck(c != 0xFFFE && c != 0xFFFF && !(c >= 0xD800 && c <= 0xDFFF), output);
        text.remove_prefix(decoded->length);
    }
}

void checkReport(const std::string& report) {
    checkPrintable(report, "\n", "the report holds only printable text");
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);)
        fuzzCheck(columnsOf(line) <= 80, "every line of the report fits 80 columns");
}

void runEverything(std::span<const uint8_t> input) {
    Database journal =
        Database::open(":memory:", Database::Access::readWrite, std::chrono::milliseconds(0));
    createJournalTables(journal, journalSchema());
    Bytes bytes(input);
    insertRows(journal, bytes);

    for (const ExerciseFilter& filter : {ExerciseFilter{}, ExerciseFilter{"2026-06-01", {}}}) {
        JournalSummary summary = summariseJournal(journal, filter);
        if (summary.exercises == 0) continue;
        ReportHeading heading{"journal.sqlite3", "", "2026-12-21", ""};
        std::ostringstream report, page, exercises, characters;
        writeTextReport(report, heading, summary, false);
        checkReport(report.str());
        writeHtmlReport(page, heading, summary, journal, filter);
        checkPrintable(page.str(), "\t\r\n", "the page holds only characters XML allows");
        fuzzCheck(page.str().size() <= 2u << 20, "the page is at most 2 MB");
        // Any text of the journal may be a learner's name or what is said of a file.
        std::vector<LearnerLine> learners{
            learnerLine("journal.sqlite3", summary.lastLocal, summary),
            unreadLine(summary.firstLocal, summary.lastLocal)};
        std::ostringstream classReport, classPage;
        writeClassReport(classReport, {}, learners);
        checkReport(classReport.str());
        writeClassPage(classPage, {}, learners);
        checkPrintable(classPage.str(), "\t\r\n",
                       "the class page holds only characters XML allows");
        writeExercisesCsv(exercises, journal, filter);
        checkPrintable(exercises.str(), "\t\r\n", "the CSV holds only printable text");
        writeCharactersCsv(characters, journal, filter);
        checkPrintable(characters.str(), "\t\r\n", "the CSV holds only printable text");
    }
}

}  // namespace
}  // namespace tasto

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tasto::runEverything(std::span<const uint8_t>(data, size));
    return 0;
}
