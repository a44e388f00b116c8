/*
 * Runs the stats command on journals built for the purpose and compares its output, its error text
 * and its exit code with what a learner would see. The journals come from a SQL fixture of four
 * exercises, from crafted rows or from finished exercises with a given time, and some are then
 * damaged by SQL or by overwriting bytes. runStats takes the arguments, the journal and a switch
 * for colour; its output is then checked by line position, by section or by search. The language
 * set by useLanguage outlives a single call, so a test that chooses Croatian goes back to English
 * before it ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "dos/cp852.h"
#include "i18n/messages.h"
#include "journal/journal_file.h"
#include "stats_fixtures.h"
#include "support/utf8_text.h"

namespace tasto {
namespace {

using test::linesOf;
using test::runStats;
using test::TempDirectory;

// GoogleTest makes a new object for each test, so every test on the fixture loads its own copy of
// the journal and cannot see what another did to it.
class StatsOnTheFixture : public testing::Test {
protected:
    void SetUp() override { test::loadSqlFixture("journal-v1.sql", path); }
    TempDirectory directory;
    // Has to stay below directory: members are initialised in the order they are declared, and
    // this one asks directory for the name.
    std::string path = directory.file("journal.sqlite3");
};

// The lines of a section of the report, from its heading to the blank line after it.
std::vector<std::string> section(const std::string& report, const std::string& heading) {
    // A heading that is not in the report gives an empty vector, since both searches then stop at
    // the end. Callers that index the result therefore assert its size first, while a comparison
    // with the full list simply fails.
    std::vector<std::string> lines = linesOf(report);
    auto start = std::find(lines.begin(), lines.end(), heading);
    auto end = std::find(start, lines.end(), "");
    return {start, end};
}

// The weakest list ends with w at 433 ms. The two characters due 20 times or more take 269 and 280
// ms, so whichever way the median falls, 1.5 times it is at most 420 ms and w lies clearly above.
TEST_F(StatsOnTheFixture, ReportsTotalsResultsAndTheWeakestCharacters) {
    test::StatsRun run = runStats({}, path);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines = linesOf(run.out);
    // An ASSERT and not an EXPECT, because the lines below index the vector and a failed EXPECT
    // would go on and read past its end.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Journal " + path);
    EXPECT_EQ(lines[1],
              "4 exercises, 1 min of practice, since 2026-11-02 (the latest on "
              "2026-11-04)");
    // Counts glyphs, not bytes: č, ≤ and the bars of the chart take two or three bytes each in
    // UTF-8 but one column on the screen.
    for (const std::string& line : lines) EXPECT_LE(test::glyphCount(line), 80) << line;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);

    // Comparing the whole section also proves that no line is added or missing. Words per minute
    // are a fifth of the keys, rounded: 233 / 5 = 46.6 is shown as 47. The speed test of this
    // journal shows neither errors nor a rating, but the empty column is kept so that its date
    // lines up with the others.
    EXPECT_EQ(section(run.out, "Best and latest results"),
              (std::vector<std::string>{
                  "Best and latest results",
                  "  character drill, 1 exercise",
                  "    best     150 kpm   30 wpm  2 errors    2026-11-02  Dobar rezultat !",
                  "    latest   150 kpm   30 wpm  2 errors    2026-11-02  Dobar rezultat !",
                  "  lesson phrase, 1 exercise",
                  "    best     233 kpm   47 wpm  0 errors    2026-11-03  Odličan rezultat !",
                  "    latest   233 kpm   47 wpm  0 errors    2026-11-03  Odličan rezultat !",
                  "  text practice, 1 exercise",
                  "    best     180 kpm   36 wpm  5 errors    2026-11-03  Dobar rezultat !",
                  "    latest   180 kpm   36 wpm  5 errors    2026-11-03  Dobar rezultat !",
                  "  speed test, 1 exercise",
                  "    best     180 kpm   36 wpm              2026-11-04",
                  "    latest   180 kpm   36 wpm              2026-11-04",
              }));
    // The largest miss share first, then the slowest; a version-1 journal kept only the
    // wrong keys, so a share of more than one is an upper bound. w is never missed but
    // slower than 1.5 times the median of e and the blank, the characters due 20 times.
    EXPECT_EQ(section(run.out, "Weakest characters"),
              (std::vector<std::string>{
                  "Weakest characters",
                  "  character     due  missed  miss rate  avg time  typed instead",
                  "  č              3       2    ≤ 66.7 %    867 ms  ć 2",
                  "  ž              4       1      25.0 %    633 ms  Esc 1",
                  "  e             25       3    ≤ 12.0 %    280 ms  r 2, Left 1",
                  "  Space         36       1       2.8 %    269 ms  Enter 1",
                  "  w              3       0       0.0 %    433 ms",
              }));
}

// The page says where a version-1 journal gives only an upper bound, as the report does.
TEST_F(StatsOnTheFixture, PageMarksTheUpperBounds) {
    std::string page = directory.file("page.html");
    ASSERT_EQ(runStats({"--html", page}, path).exitCode, 0);
    std::string html = test::fileBytes(page);
    // Two wrong keys for č may both have been typed at the same occurrence, so of the 3 due one or
    // two were missed, and the title can only say "at most".
    EXPECT_NE(html.find("<title>Č: at most 2 missed of 3 (66.7 %)</title>"), std::string::npos);
    // A single wrong key can belong to only one occurrence, so this count is exact and is told
    // without "at most".
    EXPECT_NE(html.find("<title>Ž: 1 missed of 4 (25.0 %)</title>"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"n\">≤ 12.0 %</td>"), std::string::npos);
}

// In Croatian every heading and figure's word is the catalogue's, in the same columns; the
// screens' ratings and the key names stay as they are.
TEST_F(StatsOnTheFixture, SpeaksCroatianWhereTheLocaleIsCroatian) {
    useLanguage(Language::croatian);
    test::StatsRun run = runStats({}, path);
    // Set back before the first ASSERT, which leaves the test at once when it fails. Further down,
    // a failure would skip this call and the tests after it would run in Croatian.
    useLanguage(Language::english);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines = linesOf(run.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Dnevnik " + path);
    EXPECT_EQ(lines[1], "4 vježbe, 1 min vježbanja, od 2026-11-02 (posljednja 2026-11-04)");
    for (const std::string& line : lines) EXPECT_LE(test::glyphCount(line), 80) << line;
    std::vector<std::string> results = section(run.out, "Najbolji i posljednji rezultati");
    ASSERT_GE(results.size(), 4u) << run.out;
    // The noun follows its number: 1 gives vježba here, while the 4 in the totals gives vježbe.
    EXPECT_EQ(results[1], "  vježba znakova, 1 vježba");
    // The first 29 characters end just after "r/", so this fixes the columns of both rates and
    // leaves the rest of the line to the search below.
    EXPECT_EQ(results[2].substr(0, 29), "    rekord   150 t/min  30 r/");
    EXPECT_NE(results[2].find("2 greške    2026-11-02  Dobar rezultat !"), std::string::npos)
        << results[2];
    std::vector<std::string> weakest = section(run.out, "Najslabiji znakovi");
    ASSERT_GE(weakest.size(), 3u) << run.out;
    EXPECT_EQ(weakest[2], "  č              3       2    ≤ 66.7 %    867 ms  ć 2");
}

// In Croatian what went wrong with a journal is told in the catalogue's words; the words of
// SQLite and of the system stay as the libraries give them, framed as theirs.
TEST(StatsCommand, SaysWhatWentWrongInCroatianAndWhoseWordsTheLibrariesAre) {
    TempDirectory directory;
    std::string folder = directory.file("folder.sqlite3");
    // A directory exists under the journal's name but is no regular file, which is another failure
    // than a path where there is nothing.
    std::filesystem::create_directory(folder);
    std::string missing = directory.file("missing.sqlite3");
    std::string damaged = directory.file("damaged.sqlite3");
    test::writeJournal(damaged,
                       std::vector<test::Finished>(300, {1'797'753'600, test::sampleDrill()}));
    // The root of the table of exercises.
    std::string bytes = test::fileBytes(damaged);
    // With pages of 4096 bytes, SQLite's default, this overwrites the second page and keeps the
    // file's length. The first page, with the header and the schema, stays whole, so the file is
    // still recognised as a database and the damage shows only when the table is read.
    bytes.replace(4096, 4096, std::string(4096, '\x5a'));
    test::writeBytes(damaged, bytes);
    // A journal that reads without trouble, so that in the last case only the writing of the page
    // can fail.
    std::string good = directory.file("good.sqlite3");
    test::writeJournal(good, {{1'797'753'600, test::sampleDrill()}});
    // None of the folders in between is made, so the system refuses to create the file with "No
    // such file or directory".
    std::string page = directory.file("no/such/folder/page.html");
    struct Case {
        std::vector<std::string> arguments;
        std::string journal;
        std::string out;
        std::string err;
    };
    // The missing journal is the one case told on the normal output: it is no failure, only a
    // learner who has not finished an exercise yet. The other three go to the error output under
    // the command's name.
    const Case cases[] = {
        {{},
         folder,
         "",
         "tasto stats: dnevnik " + folder + " ne može se otvoriti (nije obična datoteka)\n"},
        {{},
         damaged,
         "",
         "tasto stats: dnevnik " + damaged +
             " oštećen je (SQLite javlja: database disk image is malformed)\n"},
        {{},
         missing,
         "Dnevnika još nema: " + missing + " nastaje kad se završi prva vježba.\n",
         ""},
        {{"--html", page},
         good,
         "",
         "tasto stats: ne mogu zapisati " + page + ": sustav javlja: No such file or directory\n"},
    };
    // The loop uses only EXPECT, which goes on after a failure, so the call that sets English
    // again is reached even when a case does not match.
    useLanguage(Language::croatian);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.journal);
        test::StatsRun run = runStats(c.arguments, c.journal);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
    useLanguage(Language::english);
}

TEST_F(StatsOnTheFixture, ChartsOneBarForEachOfAFewExercises) {
    std::vector<std::string> chart =
        section(runStats({}, path).out, "Keys per minute, one bar for each exercise");
    // Eleven lines: the heading, eight rows of bars from the top down, the axis and the dates. Row
    // n counted from the top is therefore chart[n].
    ASSERT_EQ(chart.size(), 11u);
    // 150, 233, 180 and 180 on a scale to 240: eight rows of eight steps each.
    EXPECT_EQ(chart[1], "    240 ┤ ▆");
    // A row stands for 30 keys per minute and a step for 3.75. 150 fills five rows and 180 six, so
    // in the third row from the top, the sixth from below, the first bar is missing. 233 makes 62
    // steps, seven full rows and six eighths of the top one.
    EXPECT_EQ(chart[3], "        │ ███");
    EXPECT_EQ(chart[8], "        │████");
    EXPECT_EQ(chart[9], "      0 └────");
    EXPECT_EQ(chart[10], "         2026-11-02 2026-11-04");
}

TEST_F(StatsOnTheFixture, ColoursOnlyWhenAskedTo) {
    test::StatsRun run = runStats({}, path, true);
    EXPECT_NE(run.out.find("\x1b[1mBest and latest results\x1b[0m"), std::string::npos);
    // The two blanks before the sign are inside the colour codes: the figure is padded to its
    // column first and coloured afterwards. Padding the coloured text would count the escape codes
    // as width and shift the columns.
    EXPECT_NE(run.out.find("\x1b[31m  ≤ 66.7 %\x1b[0m"), std::string::npos);
}

TEST_F(StatsOnTheFixture, NarrowsToADateAndAKind) {
    struct Case {
        std::vector<std::string> arguments;
        std::string narrowed;
        std::string totals;
    };
    // The options are given both as "--kind=text" and as "--kind drill", and the two spellings
    // must mean the same. The day after --since is included, which leaves 3 of the 4 exercises
    // from 2026-11-03 on. The totals name the first exercise left and not the day asked for:
    // --since=2026-11-01 still says 2026-11-02.
    const Case cases[] = {
        {{"--since", "2026-11-03"},
         "Only exercises from 2026-11-03 on.",
         "3 exercises, 1 min of practice, since 2026-11-03 (the latest on 2026-11-04)"},
        {{"--kind=text"},
         "Only text exercises.",
         "1 exercise, 40 s of practice, since 2026-11-03 (the latest on 2026-11-03)"},
        {{"--kind", "drill", "--since=2026-11-01"},
         "Only drills from 2026-11-01 on.",
         "1 exercise, 14 s of practice, since 2026-11-02 (the latest on 2026-11-02)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = linesOf(runStats(c.arguments, path).out);
        // The line that tells the narrowing comes between the journal's name and the totals, which
        // moves the totals from lines[1] to lines[2].
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[1], c.narrowed);
        EXPECT_EQ(lines[2], c.totals);
    }
    // The one lesson was on 2026-11-03 and the one exercise from 2026-11-04 on is a speed test, so
    // each condition alone keeps something and only both together leave nothing. That is an
    // answer, not an error, hence exit code 0.
    test::StatsRun none = runStats({"--kind", "lesson", "--since", "2026-11-04"}, path);
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out,
              "Journal " + path + "\nOnly lessons from 2026-11-04 on.\nNo exercise is left.\n");
}

// Rows come in the order they were recorded, and their local days need not: a clock set
// wrong once, a learner who flies west and types after midnight before and after the flight.
TEST(StatsReport, GroupsByDayWhateverTheOrderOfRows) {
    // Of the eleven lines of the chart five are compared: the top row, the row labelled with half
    // the scale, the bottom row, the axis and the dates.
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, int64_t>> days;  // day and rate, row by row
        std::vector<std::string> chart;
    };
    auto rows = [](std::string day, int64_t rate, int times) {
        return std::vector<std::pair<std::string, int64_t>>(times, {day, rate});
    };
    auto joined = [](std::vector<std::vector<std::pair<std::string, int64_t>>> parts) {
        std::vector<std::pair<std::string, int64_t>> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // With 90 and 82 rows the report draws the average of each day instead of a bar for each
    // exercise. In the first case the 19th and 21st have no rows and leave gaps, so three days
    // give five columns. In the second, the 20th comes in two runs with another day between;
    // grouping only neighbouring rows would show it twice.
    const Case cases[] = {
        {"the last day before the first",
         joined({rows("2026-12-22", 100, 30), rows("2026-12-20", 200, 30),
                 rows("2026-12-18", 300, 30)}),
         {"    300 ┤█", "    150 ┤█ █", "        │█ █ █", "      0 └─────",
          "         2026-12-18 2026-12-22"}},
        {"across midnight and back",
         joined({rows("2026-12-20", 100, 40), rows("2026-12-21", 300, 1),
                 rows("2026-12-20", 100, 40), rows("2026-12-19", 200, 1)}),
         {"    300 ┤  █", "    150 ┤█ █", "        │███", "      0 └───",
          "         2026-12-19 2026-12-21"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory directory;
        std::string path = directory.file("journal.sqlite3");
        std::vector<test::CraftedRow> crafted;
        for (const auto& [day, rate] : c.days) {
            test::CraftedRow row;
            row.finishedLocal = day + "T09:00:00+01:00";
            row.keysPerMinute = rate;
            crafted.push_back(row);
        }
        test::writeCraftedJournal(path, crafted);
        test::StatsRun run = runStats({}, path);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::string> chart =
            section(run.out, "Keys per minute, the average of each day");
        ASSERT_EQ(chart.size(), 11u) << run.out;
        EXPECT_EQ(chart[1], c.chart[0]);
        // The fifth row from the top reaches up to 150, half of 300. A day of 200 or 300 fills it
        // and a day of 100 does not, so the order of the days can be read from the gaps.
        EXPECT_EQ(chart[5], c.chart[1]);
        EXPECT_EQ(chart[8], c.chart[2]);
        EXPECT_EQ(chart[9], c.chart[3]);
        EXPECT_EQ(chart[10], c.chart[4]);
    }
}

// Whatever the count and the time: 10 exercises of 2 h 30 min made the totals 81 columns
// wide, 100,000 of them 86, figures near the largest number wider still.
TEST(StatsReport, EveryLineFits80Columns) {
    struct Case {
        int64_t exercises;
        int64_t seconds;
        int64_t keysPerMinute;
        std::string totals;
    };
    // Three times 2^62 is more than an int64_t holds, so adding up the durations has to stop at
    // the largest value instead of wrapping round to a negative one.
    constexpr int64_t huge = int64_t{1} << 62;
    // 10 times 9000 s is 90,000 s, or 25 h. The last total is the largest int64_t,
    // 9,223,372,036,854,775,807 s, which is 2562047788015215 h 30 min and some seconds; "over"
    // says that the true sum is larger.
    const Case cases[] = {
        {10, 9000, 175, "10 exercises, 25 h 0 min of practice,"},
        {100'000, 9000, 175, "100000 exercises, 250000 h 0 min of practice,"},
        {3, huge, huge, "3 exercises, over 2562047788015215 h 30 min of practice,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exercises);
        TempDirectory directory;
        std::string path = directory.file("journal.sqlite3");
        test::CraftedRow row;
        row.durationSeconds = c.seconds;
        row.keysPerMinute = c.keysPerMinute;
        // Longer than a whole line by itself, so the report can keep to 80 columns only by not
        // printing it in full.
        row.rating = "Vrlo dobar rezultat ! " + std::string(80, '!');
        row.characters = "\x61\x05\x05\x05\xE8\x07\x01\x62\x03";  // a, b typed three times
        test::writeCraftedJournal(path, std::vector<test::CraftedRow>(c.exercises, row));
        test::StatsRun run = runStats({}, path);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::string> lines = linesOf(run.out);
        for (const std::string& line : lines) EXPECT_LE(test::glyphCount(line), 80) << line;
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[1], c.totals);
        // Totals too wide for one line are broken after the comma, where the fixture's short ones
        // stay on one. Every row is a copy of the same one, so the first day and the latest are
        // the same.
        EXPECT_EQ(lines[2], "since 2026-12-20 (the latest on 2026-12-20)");
    }
}

// A crafted or foreign journal's text may hold escape sequences, control codes, bytes that
// are no UTF-8, surrogates and noncharacters: none reaches the terminal or the page.
TEST(StatsReport, NothingFromTheJournalReachesATerminalOrAPageRaw) {
    TempDirectory directory;
    std::string path = directory.file("journal.sqlite3");
    // Two literals on purpose: a hex escape takes in every hex digit that follows, so \x9b
    // directly before "31m" would be read as one number too large for a char.
    const std::string hostile =
        "\x1b]0;owned\x07\x1b[2J\xc2\x9b"
        "31m \xff\xed\xa0\x80\xef\xbf\xbe\x7f\x01";
    test::CraftedRow row;
    // The first 15 bytes are plain ASCII and č takes the 16th and 17th. Shortening the time to 16
    // bytes would cut the letter in half and leave invalid UTF-8; the cell looked for in the page
    // at the end has it whole.
    row.finishedLocal = "2026-12-20T09:0\xc4\x8d" + hostile;  // č across the 16th byte
    row.detail = "ta001.txt" + hostile + "\rlone CR";
    row.rating = "Dobar rezultat !" + hostile;
    // The character U+009B, due twice, with ESC and U+FFFE typed instead.
    row.characters = std::string("\x9b\x01\x02\x02\x01\xC8\x01\x02\x1B\x01\xFE\xFF\x03\x01", 14);
    test::writeCraftedJournal(path, {row, row});

    // Walks through the text one character at a time and reports the byte where something is
    // wrong. The caller names the control characters its format needs. The ASSERT on the decoding
    // leaves only this lambda, which it must do before the empty optional is used.
    auto expectPrintable = [](const std::string& text, std::string_view allowed) {
        std::string_view rest = text;
        while (!rest.empty()) {
            std::optional<Utf8Char> c = decodeUtf8(rest);
            ASSERT_TRUE(c) << "not UTF-8 at " << text.size() - rest.size();
            // The control codes below U+0020, DEL, and the range from U+0080 to U+009F, which some
            // terminals obey like escape sequences although the bytes are valid UTF-8.
            bool control = c->value < 0x20 || (c->value >= 0x7F && c->value <= 0x9F);
            EXPECT_FALSE(control &&
                         allowed.find(static_cast<char>(c->value)) == std::string_view::npos)
                << "code " << static_cast<uint32_t>(c->value) << " at "
                << text.size() - rest.size();
            EXPECT_NE(static_cast<uint32_t>(c->value), 0xFFFEu);
            rest.remove_prefix(c->length);
        }
    };
    test::StatsRun report = runStats({}, path);
    ASSERT_EQ(report.exitCode, 0) << report.err;
    expectPrintable(report.out, "\n");
    // The same row was written twice, so its figures are doubled: due 4, missed 4, each wrong key
    // 2. Characters that cannot be printed are shown by name or code point.
    EXPECT_NE(
        report.out.find("\n  U+009B         4       4   ≤ 100.0 %    100 ms  Esc 2, U+FFFE 2\n"),
        std::string::npos)
        << report.out;

    // Each byte that would start or end an escape sequence comes out as U+FFFD, one for one, and
    // the printable text between them stays, so the reader still sees that something was there.
    test::StatsRun csv = runStats({"--csv"}, path);
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    expectPrintable(csv.out, "\r\n");
    // The lone CR is the field's own, quoted, not the end of a record.
    EXPECT_NE(csv.out.find(",\"ta001.txt\xEF\xBF\xBD]0;owned\xEF\xBF\xBD\xEF\xBF\xBD[2J"),
              std::string::npos)
        << csv.out;
    EXPECT_NE(csv.out.find("\rlone CR\","), std::string::npos);

    std::string page = directory.file("page.html");
    ASSERT_EQ(runStats({"--html", page}, path).exitCode, 0);
    std::string html = test::fileBytes(page);
    expectPrintable(html, "\r\n");
    EXPECT_NE(html.find("<tr><td>2026-12-20T09:0\xc4\x8d</td>"), std::string::npos);
}

// Best is the fastest result not rated "Previše grešaka !"; of two at the same rate the one
// with fewer errors, and of two with as few the earlier. The speed test has no rating.
TEST(StatsReport, BestIsTheFastestNotRatedTooManyErrors) {
    struct Row {
        std::string kind;
        int64_t rate;
        int64_t errors;
        std::optional<std::string> rating;
    };
    // The nth row is finished on the nth of December. Of the drills, 200 is ruled out by its
    // rating, three share 180, two of those have 1 error, and the earlier is the 3rd. The one
    // lesson is ruled out, which leaves no best. The speed tests of the 7th and 8th are equal, so
    // the 7th wins.
    const Row rows[] = {
        {"drill", 200, 9, "Previše grešaka !"},  {"drill", 180, 3, "Dobar rezultat !"},
        {"drill", 180, 1, "Dobar rezultat !"},   {"drill", 180, 1, "Vrlo dobar rezultat !"},
        {"drill", 120, 0, "Odličan rezultat !"}, {"lesson", 250, 8, "Previše grešaka !"},
        {"speed", 190, 0, std::nullopt},         {"speed", 190, 0, std::nullopt},
        {"speed", 150, 0, std::nullopt},
    };
    std::vector<test::CraftedRow> crafted;
    int day = 1;
    for (const Row& row : rows) {
        test::CraftedRow c;
        c.kind = row.kind;
        c.keysPerMinute = row.rate;
        c.errors = row.errors;
        c.rating = row.rating;
        // The day needs its leading zero to be a valid date of ten characters; without it the 3rd
        // would be written 2026-12-3.
        c.finishedLocal =
            "2026-12-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T09:00:00+01:00";
        ++day;
        crafted.push_back(c);
    }
    TempDirectory directory;
    std::string path = directory.file("journal.sqlite3");
    test::writeCraftedJournal(path, crafted);
    EXPECT_EQ(section(runStats({}, path).out, "Best and latest results"),
              (std::vector<std::string>{
                  "Best and latest results",
                  "  character drill, 5 exercises",
                  "    best     180 kpm   36 wpm  1 error     2026-12-03  Dobar rezultat !",
                  "    latest   120 kpm   24 wpm  0 errors    2026-12-05  Odličan rezultat !",
                  "  lesson phrase, 1 exercise",
                  "    best     none: every one was rated Previše grešaka !",
                  "    latest   250 kpm   50 wpm  8 errors    2026-12-06  Previše grešaka !",
                  "  speed test, 3 exercises",
                  "    best     190 kpm   38 wpm  0 errors    2026-12-07",
                  "    latest   150 kpm   30 wpm  0 errors    2026-12-09",
              }));
}

TEST(StatsCommand, SaysPlainlyWhatItCannotShow) {
    TempDirectory directory;
    std::string missing = directory.file("missing.sqlite3");
    std::string empty = directory.file("empty.sqlite3");
    // SQLite takes a file of no bytes for a database without tables, so this counts as a journal
    // with no exercises and not as a damaged one.
    test::writeBytes(empty, "");
    std::string text = directory.file("notes.txt");
    // Long enough to hold a database header, so the refusal rests on what the file contains and
    // not on its being too short.
    test::writeBytes(text, std::string(2000, 'x'));
    std::string newer = directory.file("newer.sqlite3");
    test::loadSqlFixture("journal-v1.sql", newer);
    // Only the version number in the header changes; the tables remain those of the fixture. The
    // Database is a temporary that ends with this statement, so the test holds none while the
    // command reads.
    Database(Database::open(newer, Database::Access::readWrite, std::chrono::seconds(1)))
        .execute("PRAGMA user_version = 4");

    struct Case {
        std::string journal;
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;
        std::string err;
    };
    // Exit code 0 where there is simply nothing to show, 1 where a journal exists but cannot be
    // read. With --csv the notice about a missing journal moves to the error output, so that a
    // file or program taking the CSV does not receive a sentence as data.
    const Case cases[] = {
        {"off", {}, 0, "The journal is off (TASTO_JOURNAL=off): nothing is kept.\n", ""},
        {missing,
         {},
         0,
         "There is no journal yet: " + missing + " is made when the first exercise is finished.\n",
         ""},
        {missing,
         {"--csv"},
         0,
         "",
         "There is no journal yet: " + missing + " is made when the first exercise is finished.\n"},
        {empty, {}, 0, "The journal " + empty + " holds no exercises yet.\n", ""},
        {text, {}, 1, "", "tasto stats: the journal " + text + " is not a SQLite database\n"},
        {newer,
         {},
         1,
         "",
         "tasto stats: the journal " + newer +
             " was written by a newer TASTO (journal version 4, this program knows 2)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.journal);
        test::StatsRun run = runStats(c.arguments, c.journal);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
    // Reading made nothing.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// A row that cannot be read is left out of every output with a line that names it, and
// the others are all there.
TEST(StatsCommand, LeavesOutARowItCannotReadAndSaysWhich) {
    TempDirectory directory;
    std::string path = directory.file("journal.sqlite3");
    test::loadSqlFixture("journal-v1.sql", path);
    // Three of the four exercises are spoilt, each in another column. SQLite keeps a text that is
    // no number as text even in a column for integers, so 'fast' is really stored and is noticed
    // only on reading.
    Database(Database::open(path, Database::Access::readWrite, std::chrono::seconds(1)))
        .execute(
            "UPDATE exercises SET kind = 'dance' WHERE id = 1;"
            "UPDATE exercises SET characters = X'20FF' WHERE id = 2;"
            "UPDATE exercises SET keys_per_minute = 'fast' WHERE id = 3;");
    // The same three lines, in the order of the ids, are expected from each output below, whether
    // or not it would show the spoilt column.
    std::string warnings =
        "tasto stats: the journal " + path +
        ": exercise 1 left out, which cannot be read (it has a kind this program does not "
        "know)\n"
        "tasto stats: the journal " +
        path +
        ": exercise 2 left out, which cannot be read (it has per-character figures this "
        "program cannot read)\n"
        "tasto stats: the journal " +
        path +
        ": exercise 3 left out, which cannot be read (it has a figure that is not a whole "
        "number)\n";
    std::string page = directory.file("page.html");
    struct Case {
        std::vector<std::string> arguments;
        std::string shows;
    };
    // What is left is exercise 4 under its own id: rows left out do not renumber the others. The
    // page goes to a file, so its content is looked at after the loop.
    const Case cases[] = {
        {{}, "1 exercise, 30 s of practice, since 2026-11-04"},
        {{"--csv"}, "\r\n4,2026-11-04T19:00:00Z,"},
        {{"--html", page}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "report" : c.arguments[0]);
        test::StatsRun run = runStats(c.arguments, path);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, warnings);
        EXPECT_NE(run.out.find(c.shows), std::string::npos) << run.out;
    }
    EXPECT_NE(test::fileBytes(page).find("<td>speed test</td>"), std::string::npos);
    // Past a few, the rest are counted.
    std::vector<test::CraftedRow> rows(14);
    for (test::CraftedRow& row : rows) row.characters = "\x61";
    // The last row has no figures by character at all, which can be read, unlike the single byte
    // in the 13 others.
    rows.back().characters.clear();
    test::writeCraftedJournal(path, rows);
    test::StatsRun many = runStats({"--csv-keys"}, path);
    EXPECT_EQ(many.exitCode, 0);
    std::vector<std::string> lines = linesOf(many.err);
    // Ten exercises are named and the eleventh line counts the remaining 3 of the 13. The empty
    // fourteenth row is read but has no character to list, so the output is the heading alone.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[9].substr(lines[9].find(": exercise")),
              ": exercise 10 left out, which cannot be read (it has per-character figures this "
              "program cannot read)");
    EXPECT_EQ(lines[10], "tasto stats: the journal " + path +
                             ": 3 more exercises left out, which cannot be read either");
    EXPECT_EQ(many.out,
              "exercise_id,finished_local,kind,character,expected,typed_right,missed,ms_to_type_"
              "right,typed_instead\r\n");
}

// The outputs that show no pairs only check them, yet leave out a row whose pairs cannot
// be read just as those that show them do, whatever is wrong with the pairs and wherever
// in the blob: every output counts the same exercises.
TEST(StatsCommand, LeavesOutARowWhosePairsCannotBeReadFromEveryOutput) {
    TempDirectory directory;
    std::string path = directory.file("journal.sqlite3");
    std::string page = directory.file("page.html");
    // One pair as written: a, b, due 2, missed 0, typed right 2, 10 ms.
    const std::string good = "61620200020A";
    // Two hex digits make a byte, so good.substr(2) drops the first a, and E100 spells the same
    // number in two bytes. The pair added in the second entry is a, a, which sorts before a, b,
    // and pairs have to come in rising order. The last has 3 missed of 2 due.
    const std::string damagedPairs[] = {
        "6162020002",             // cut short
        good + "616102000205",    // a second pair before the first
        "E100" + good.substr(2),  // a number in a longer spelling
        "61620203020A",           // missed more often than due
    };
    const std::string warning = "tasto stats: the journal " + path +
                                ": exercise 1 left out, which cannot be read (it has figures "
                                "of pairs this program cannot read)\n";
    struct Output {
        std::vector<std::string> arguments;
        // What it shows of the one exercise left, exercise 2.
        std::string shows;
    };
    const Output outputs[] = {
        {{}, "1 exercise, 12 s of practice"},
        {{"--html", page}, ""},
        {{"--csv"}, "\r\n2,"},
        {{"--csv-keys"}, "\r\n2,"},
        {{"--csv-pairs"}, "\r\n2,"},
        {{"--class", path}, "journal.sqlite3          1     12 s"},
    };
    // A round for each kind of damage, with a journal written anew. Only the pairs of exercise 1
    // are changed and its other figures stay good, so an output that did not check pairs would
    // still count it.
    for (const std::string& pairs : damagedPairs) {
        // The second time is 86,400 s after the first, which puts the exercises on 2026-12-20 and
        // 2026-12-21; the checks of the page below tell them apart by these days.
        test::writeJournal(
            path, {{1'797'753'600, test::sampleDrill()}, {1'797'840'000, test::sampleDrill()}});
        Database(Database::open(path, Database::Access::readWrite, std::chrono::seconds(1)))
            .execute("UPDATE exercises SET pairs = X'" + pairs + "' WHERE id = 1");
        for (const Output& output : outputs) {
            SCOPED_TRACE(pairs + " " + (output.arguments.empty() ? "report" : output.arguments[0]));
            test::StatsRun run = runStats(output.arguments, path);
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(run.err, warning);
            EXPECT_NE(run.out.find(output.shows), std::string::npos) << run.out;
            // No CSV may hold a record that starts with id 1. The report and the other outputs
            // pass through the same check, where such a line does not occur anyway.
            EXPECT_EQ(run.out.find("\r\n1,"), std::string::npos) << run.out;
        }
        EXPECT_EQ(test::fileBytes(page).find("2026-12-20"), std::string::npos);
        EXPECT_NE(test::fileBytes(page).find("2026-12-21"), std::string::npos);
        // Removed so that the next round starts without a journal and its two exercises are 1 and
        // 2 again, as the warning and the searches expect.
        std::filesystem::remove(path);
    }
}

TEST(StatsCommand, RefusesArgumentsThatMakeNoSense) {
    // Among them a day that 2026 does not have, a date in another notation, options without their
    // value, an unknown kind, two outputs at once and a word that is no option.
    const std::vector<std::string> cases[] = {
        {"--since", "2026-02-29"},
        {"--since", "22.12.2026"},
        {"--since"},
        {"--kind", "drills"},
        {"--csv", "--csv-keys"},
        {"--html"},
        {"--html", "a", "--csv"},
        {"--colour"},
        {"extra"},
    };
    for (const auto& arguments : cases) {
        // With the journal off no file is involved, so exit code 2 can come only from the
        // arguments.
        test::StatsRun run = runStats(arguments, "off");
        EXPECT_EQ(run.exitCode, 2) << arguments[0];
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage: tasto stats"), std::string::npos);
    }
    // 2028 is a leap year, so the day refused above for 2026 is accepted here.
    test::StatsRun leapDay = runStats({"--since", "2028-02-29"}, "off");
    EXPECT_EQ(leapDay.exitCode, 0);
    test::StatsRun help = runStats({"--help"}, "off");
    EXPECT_EQ(help.exitCode, 0);
    // rfind with position 0 looks only at the start, so the text must begin with the usage. Help
    // that was asked for goes to the normal output with exit code 0; after a mistake it goes to
    // the error output.
    EXPECT_EQ(help.out.rfind("usage: tasto stats", 0), 0u);
}

}  // namespace
}  // namespace tasto

namespace tasto {
namespace {

// A FIFO is never opened: the reader would wait on it for a writer.
TEST(StatsCommand, RefusesAFifoWithoutWaitingOnIt) {
    TempDirectory directory;
    std::string fifo = directory.file("journal.sqlite3");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The command runs in a child process because opening a FIFO for reading blocks until there is
    // a writer, and here none ever comes. The alarm ends a child that hangs, so the test fails
    // after 20 s instead of standing still.
    pid_t child = ::fork();
    // The child leaves by _exit, which runs no destructors: otherwise it would remove the
    // temporary directory that the parent still owns, and go on with the remaining tests as a
    // second process.
    if (child == 0) {
        ::alarm(20);
        test::StatsRun run = runStats({}, fifo);
        // A failed EXPECT in the child would be unknown to the parent, so the comparison is
        // reduced to one bool and handed over as the exit status.
        bool said =
            run.exitCode == 1 && run.err == "tasto stats: the journal " + fifo +
                                                " cannot be opened (it is not a regular file)\n";
        ::_exit(said ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit status has a meaning only if the child ended by itself. One ended by the alarm was
    // killed by a signal, so WIFEXITED is false and the check fails.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace tasto
