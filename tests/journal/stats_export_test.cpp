#include <gtest/gtest.h>

#include <map>

#include "journal/croatian_keyboard.h"
#include "journal/stats_csv.h"
#include "journal/stats_html.h"
#include "stats_fixtures.h"
#include "support/session.h"
#include "xml_document.h"

namespace tasto {
namespace {

using test::runStats;
using test::TempDirectory;
using test::XmlDocument;

// 2026-12-20 08:00 UTC, and so on a day later.
constexpr std::time_t firstMoment = 1'797'753'600;
constexpr std::time_t day = 86'400;

ExerciseRecord ownLetters() {
    ExerciseRecord exercise = test::sampleDrill();
    exercise.kind = ExerciseKind::ownLetters;
    exercise.detail = "čćž"_cp;
    exercise.characters = {
        {test::codeOf("ć"_cp), 9, 9, 4, 3, 9000, {{test::codeOf("č"_cp), 3}, {':', 1}}}};
    return exercise;
}

ExerciseRecord quotedText() {
    ExerciseRecord exercise = test::sampleDrill();
    exercise.kind = ExerciseKind::textPractice;
    // A file name may hold what CSV must quote.
    exercise.detail = "moj \"tekst\", drugi.txt"_cp;
    exercise.rating = "Previše grešaka ! "_cp;
    return exercise;
}

class StatsExport : public testing::Test {
protected:
    void SetUp() override {
        test::writeJournal(path, {{firstMoment, test::sampleDrill()},
                                  {firstMoment + day, ownLetters()},
                                  {firstMoment + day + 600, quotedText()},
                                  {firstMoment + 2 * day, test::sampleSpeedTest()}});
    }
    TempDirectory directory;
    std::string path = directory.file("journal.sqlite3");
};

// RFC 4180 read back: fields split at commas outside quotes, "" inside quotes, records
// ended by CRLF.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        std::string& field = records.back().back();
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            records.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            records.emplace_back(1);
            ++i;
        } else {
            EXPECT_NE(c, '\n') << "a line end without its CR";
            field += c;
        }
    }
    EXPECT_EQ(records.back(), std::vector<std::string>(1)) << "the last record ends in CRLF";
    records.pop_back();
    return records;
}

// Each row as a map from the header's names.
std::vector<std::map<std::string, std::string>> csvRows(const std::string& text) {
    auto records = parseCsv(text);
    std::vector<std::map<std::string, std::string>> rows;
    for (std::size_t r = 1; r < records.size(); ++r) {
        EXPECT_EQ(records[r].size(), records[0].size());
        std::map<std::string, std::string> row;
        for (std::size_t f = 0; f < records[0].size() && f < records[r].size(); ++f)
            row[records[0][f]] = records[r][f];
        rows.push_back(row);
    }
    return rows;
}

TEST_F(StatsExport, CsvOfTheExercisesReadsBackAsRecorded) {
    test::StatsRun run = runStats({"--csv"}, path);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find("\r\n")),
              "id,finished_utc,finished_local,kind,detail,keys,keystrokes,errors,duration_s,"
              "keys_per_minute,words_per_minute,rating");
    auto rows = csvRows(run.out);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]["finished_utc"], "2026-12-20T08:00:00Z");
    EXPECT_EQ(rows[0]["kind"], "drill");
    EXPECT_EQ(rows[0]["detail"], "Samo mala slova");
    EXPECT_EQ(rows[0]["errors"], "5");
    EXPECT_EQ(rows[0]["keystrokes"], "39");
    EXPECT_EQ(rows[0]["rating"], "Vrlo dobar rezultat !");
    EXPECT_EQ(rows[1]["kind"], "own-letters");
    EXPECT_EQ(rows[1]["detail"], "čćž");
    EXPECT_EQ(rows[2]["detail"], "moj \"tekst\", drugi.txt");
    EXPECT_EQ(rows[2]["rating"], "Previše grešaka !");
    EXPECT_EQ(rows[3]["kind"], "speed");
    EXPECT_EQ(rows[3]["errors"], "");
    EXPECT_EQ(rows[3]["keys_per_minute"], "240");
}

TEST_F(StatsExport, CsvOfTheCharactersReadsBackAsRecorded) {
    test::StatsRun run = runStats({"--csv-keys", "--kind", "drill"}, path);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto rows = csvRows(run.out);
    // The lowercase drill's three characters and the own letters' one; the text is no drill.
    ASSERT_EQ(rows.size(), 4u);
    std::map<std::string, std::map<std::string, std::string>> drill;
    for (const auto& row : rows)
        if (row.at("exercise_id") == "1") drill[row.at("character")] = row;
    EXPECT_EQ(drill["č"]["expected"], "4");
    EXPECT_EQ(drill["č"]["missed"], "3");
    EXPECT_EQ(drill["č"]["ms_to_type_right"], "2900");
    EXPECT_EQ(drill["č"]["typed_instead"], "c:1 ć:2");
    EXPECT_EQ(drill["s"]["typed_instead"], "Left:1");
    EXPECT_EQ(drill["Space"]["typed_instead"], "");
    EXPECT_EQ(rows[3]["kind"], "own-letters");
    EXPECT_EQ(rows[3]["character"], "ć");
    EXPECT_EQ(rows[3]["typed_instead"], "::1 č:3");
}

TEST(StatsCsv, QuotesWhatNeedsIt) {
    EXPECT_EQ(csvField("plain text"), "plain text");
    EXPECT_EQ(csvField("a,b"), "\"a,b\"");
    EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csvField("two\r\nlines"), "\"two\r\nlines\"");
    // A lone CR ends a record for many readers: quoted, it is the field's own.
    EXPECT_EQ(csvField("lone\rCR"), "\"lone\rCR\"");
    EXPECT_EQ(csvField("lone\nLF"), "\"lone\nLF\"");
}

TEST_F(StatsExport, HtmlPageIsWellFormedAndHoldsTheCharts) {
    std::string page = directory.file("report.html");
    test::StatsRun run = runStats({"--html", page}, path);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    std::string html = test::fileBytes(page);
    ASSERT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    XmlDocument document(html);
    ASSERT_NE(document.document, nullptr) << "the page is not well-formed";
    // Self-contained: nothing fetched, nothing run.
    EXPECT_EQ(document.count("//*[@src or @href]"), 0);
    EXPECT_EQ(document.count("//h:script"), 0);
    // One bar for each of the four exercises, one key for each key of the layout, and
    // the lines between the fingers' keys.
    EXPECT_EQ(document.count("//s:svg[@id='rate-chart']//s:rect[@class='bar']"), 4);
    EXPECT_EQ(document.count("//s:svg[@id='keyboard']/s:g[@class='key']"),
              static_cast<int>(croatianKeyboard().size()));
    EXPECT_EQ(document.count("//s:svg[@id='keyboard']/s:polyline[@class='finger-line']"), 7);
    EXPECT_EQ(document.count("//h:table[@id='exercises']/h:tr"), 1 + 4);
    // č typed as c and as ć, ć as č and as a colon, s as Left.
    EXPECT_EQ(document.count("//h:table[@id='substitutions']/h:tr"), 1 + 5);
    EXPECT_NE(html.find("moj &quot;tekst&quot;, drugi.txt"), std::string::npos);
    // The key Č: 2 of the 4 times it was due in each drill took more than the right key,
    // the worst, so the reddest.
    EXPECT_NE(html.find("<title>Č: 4 missed of 8 (50.0 %)</title>"), std::string::npos) << html;
}

// An unsigned LEB128 number, as the per-character blob holds them.
void appendVarint(std::string& blob, uint64_t value) {
    for (; value >= 0x80; value >>= 7) blob += static_cast<char>(value | 0x80);
    blob += static_cast<char>(value);
}

// However many exercises, whatever their texts and characters: a page of at most 2 MB,
// the latest exercises with a line that the CSV holds the rest.
TEST(StatsPage, StaysWithin2MegabytesAtAnySize) {
    // 3000 characters of no key of the layout, each typed instead by five keys.
    std::string blob;
    for (char32_t c = 0x4E00; c < 0x4E00 + 3000; ++c) {
        for (uint64_t figure :
             {uint64_t{c}, uint64_t{1}, uint64_t{1}, uint64_t{5}, uint64_t{300}, uint64_t{5}})
            appendVarint(blob, figure);
        for (uint64_t key = 'a'; key < 'a' + 5; ++key) {
            appendVarint(blob, key);
            appendVarint(blob, 1);
        }
    }
    test::CraftedRow row;
    row.detail = std::string(250, '&');
    row.rating = std::string(250, '<');
    row.characters = blob;
    TempDirectory directory;
    std::string path = directory.file("journal.sqlite3");
    test::writeCraftedJournal(path, std::vector<test::CraftedRow>(2000, row));

    std::string page = directory.file("report.html");
    test::StatsRun run = runStats({"--html", page}, path);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string html = test::fileBytes(page);
    EXPECT_LE(html.size(), 2u << 20);
    XmlDocument document(html);
    ASSERT_NE(document.document, nullptr) << "the page is not well-formed";
    EXPECT_EQ(document.count("//h:table[@id='exercises']/h:tr"), 1 + 300);
    EXPECT_NE(html.find("<h2>The latest 300 exercises</h2>\n<p>The 1700 before them are in the "
                        "CSV of tasto stats --csv.</p>"),
              std::string::npos);
    EXPECT_EQ(document.count("//h:table[@id='substitutions']/h:tr"), 1 + 200);
    EXPECT_NE(html.find("<p>14800 more, the rarer, are in the CSV of tasto stats --csv-keys.</p>"),
              std::string::npos);
}

// The keyboard as the page draws it, read from the page: a Croatian one, Z beside T and
// Y beside X, and a space bar under the keys from C to the comma.
TEST_F(StatsExport, HeatMapDrawsTheCroatianKeyboard) {
    std::string page = directory.file("report.html");
    ASSERT_EQ(runStats({"--html", page}, path).exitCode, 0);
    XmlDocument document(test::fileBytes(page));
    ASSERT_NE(document.document, nullptr);
    struct Drawn {
        double x, y, width;
    };
    auto key = [&](const std::string& label) {
        std::string rect = "//s:svg[@id='keyboard']/s:g[@class='key'][starts-with(s:title, '" +
                           label + ":')]/s:rect[1]/@";
        std::vector<std::string> x = document.texts(rect + "x"), y = document.texts(rect + "y"),
                                 width = document.texts(rect + "width");
        EXPECT_EQ(x.size(), 1u) << label;
        if (x.size() != 1 || y.size() != 1 || width.size() != 1) return Drawn{0, 0, 0};
        return Drawn{std::stod(x[0]), std::stod(y[0]), std::stod(width[0])};
    };
    Drawn t = key("T"), z = key("Z"), u = key("U"), x = key("X"), y = key("Y"), a = key("A");
    EXPECT_EQ(z.y, t.y);
    EXPECT_GT(z.x, t.x);
    EXPECT_LT(z.x, u.x);
    EXPECT_EQ(y.y, x.y);
    EXPECT_LT(y.x, x.x);
    EXPECT_GT(y.y, a.y);
    Drawn space = key("space"), c = key("C"), comma = key(",");
    EXPECT_GT(space.y, y.y);
    EXPECT_NEAR(space.x, c.x, c.width / 2);
    EXPECT_NEAR(space.x + space.width, comma.x + comma.width, comma.width / 2);
}

// The heat map's keyboard is drawn in the colours the finger chart shows.
TEST(HeatMap, TakesTheColoursOfTheFingerChart) {
    test::Session run = test::Session::fresh();
    run.keys("\r").keys("p");
    ASSERT_EQ(run.text(6, 10, 1), "1");
    EXPECT_EQ(run.cell(4, 9).foreground, heatMapColours.key);
    EXPECT_EQ(run.cell(6, 10).foreground, heatMapColours.letter);
    ASSERT_EQ(run.text(10, 18, 1), "A");
    EXPECT_EQ(run.cell(10, 18).foreground, heatMapColours.homeRowLetter);
    int mali = static_cast<int>(run.row(8).find("Mali")) + 1;
    EXPECT_EQ(run.cell(mali, 8).foreground, heatMapColours.accent);
    EXPECT_EQ(run.cell(mali, 8).background, heatMapColours.background);
}

TEST_F(StatsExport, HtmlPageWrittenNowhereItCannotBe) {
    std::string page = directory.file("no/such/dir/report.html");
    test::StatsRun run = runStats({"--html", page}, path);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "tasto stats: cannot write " + page +
                           ": the system says: No such file or directory\n");
}

}  // namespace
}  // namespace tasto
