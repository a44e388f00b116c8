#include "journal/class_report.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "i18n/messages.h"
#include "journal/learner_name.h"
#include "stats_fixtures.h"
#include "support/utf8_text.h"
#include "xml_document.h"

namespace tasto {
namespace {

// A teacher's folder: two learners' journals, one of them named, and what else may be
// gathered by mistake.
class ClassFolder : public testing::Test {
protected:
    void SetUp() override {
        std::vector<test::Finished> exercises;
        for (int i = 0; i < 30; ++i) {
            ExerciseRecord drill = test::sampleDrill();
            drill.keysPerMinute = i < 20 ? 150 : 170;
            exercises.push_back({1'797'753'600 + 3600 * i, drill});
        }
        test::writeJournal(ana, exercises);
        nameJournal(ana, "Ana K.");
        test::loadSqlFixture("journal-v1.sql", older);
        test::writeBytes(notes, "not a journal at all");
    }

    static void nameJournal(const std::string& path, const std::string& name) {
        Database journal =
            Database::open(path, Database::Access::readWrite, std::chrono::seconds(1));
        setLearnerName(journal, name);
    }

    test::TempDirectory directory;
    std::string ana = directory.file("ana.sqlite3");
    std::string older = directory.file("pupil-2.sqlite3");
    std::string notes = directory.file("notes.txt");
    std::string missing = directory.file("gone.sqlite3");
};

TEST_F(ClassFolder, GivesALineForEachLearnerAndSaysWhichFilesItCouldNotRead) {
    test::StatsRun run = test::runStats({"--class", ana, older, notes, missing}, "off");
    EXPECT_EQ(run.exitCode, 1);
    std::vector<std::string> lines = test::linesOf(run.out);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Class report, 4 journals");
    EXPECT_EQ(lines[1],
              "  learner          exercises     time  latest   best   right  trend  weakest");
    // 17 keys right and 4 wrong in each drill; the latest ten at 170 against ten at 150. The
    // older journal keeps no name: its file names it.
    EXPECT_EQ(lines[2], "  Ana K.                  30    6 min     170    170  81.0 %    +20  čs");
    EXPECT_EQ(lines[3],
              "  pupil-2.sqlite3          4    1 min     180    233  95.1 %    -12  čžew");
    EXPECT_EQ(lines[4], "  notes.txt         is not a SQLite database");
    EXPECT_EQ(lines[5], "  gone.sqlite3      does not exist");
    EXPECT_EQ(lines[6], "");
    for (const std::string& line : lines) EXPECT_LE(test::glyphCount(line), 80) << line;
    // Only read: nothing made beside the journals, nothing where a file was missing.
    EXPECT_FALSE(std::filesystem::exists(missing));
    for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
        EXPECT_EQ(entry.path().string().find("-wal"), std::string::npos) << entry.path();

    EXPECT_EQ(test::runStats({"--class", ana, older}, "off").exitCode, 0);
}

TEST_F(ClassFolder, ANameFromTheJournalIsShownSafelyAndCutToItsColumn) {
    nameJournal(ana, "\x1b]0;owned\x07Marija Novak-Horvatinčić");
    std::vector<std::string> lines = test::linesOf(test::runStats({"--class", ana}, "off").out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2].find('\x1b'), std::string::npos);
    EXPECT_EQ(lines[2].find('\x07'), std::string::npos);
    EXPECT_TRUE(lines[2].starts_with("  �]0;owned�Marij…        30")) << lines[2];
}

TEST_F(ClassFolder, TheSameAsAPage) {
    std::string page = directory.file("class.html");
    test::StatsRun run = test::runStats({"--class", "--html", page, ana, notes}, "off");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    test::XmlDocument document(test::fileBytes(page));
    ASSERT_NE(document.document, nullptr) << "the page is not well-formed";
    EXPECT_EQ(document.texts("//h:table[@id='class']/h:tr[2]/h:td"),
              (std::vector<std::string>{"Ana K.", "30", "6 min", "170", "170", "81.0 %", "+20",
                                        "čs", ""}));
    // The rates of the 30 exercises, the latest ten higher.
    std::vector<std::string> points =
        document.texts("//h:table[@id='class']/h:tr[2]/h:td[9]/s:svg/s:polyline/@points");
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(std::count(points[0].begin(), points[0].end(), ','), 30);
    EXPECT_TRUE(points[0].ends_with("120.0,2.0")) << points[0];
    EXPECT_EQ(document.texts("//h:table[@id='class']/h:tr[3]/h:td"),
              (std::vector<std::string>{"notes.txt", "is not a SQLite database"}));
}

TEST_F(ClassFolder, NarrowsEveryJournalAndRefusesWhatMakesNoSense) {
    std::vector<std::string> lines =
        test::linesOf(test::runStats({"--class", "--kind", "speed", ana, older}, "off").out);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], "Only speed tests.");
    EXPECT_EQ(lines[3], "  Ana K.            no exercises yet");
    EXPECT_TRUE(lines[4].starts_with("  pupil-2.sqlite3          1")) << lines[4];

    const std::vector<std::string> refused[] = {
        {"--class"},
        {"--class", "--csv", ana},
        {"--class", "--name", "Ana", ana},
        {ana},
    };
    for (const auto& arguments : refused) {
        test::StatsRun run = test::runStats(arguments, "off");
        EXPECT_EQ(run.exitCode, 2) << arguments[0];
        EXPECT_NE(run.err.find("usage: tasto stats"), std::string::npos);
    }
    // A file whose name looks like an option, after --.
    std::string dashed = directory.file("-ana.sqlite3");
    std::filesystem::copy_file(ana, dashed);
    test::StatsRun run = test::runStats({"--class", "--", dashed}, "off");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(ClassReport, FitsEightyColumnsAtAnyFigureInEveryLanguage) {
    LearnerLine huge;
    huge.name = "ŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠ";
    huge.exercises = std::numeric_limits<int64_t>::max();
    huge.seconds = std::numeric_limits<int64_t>::max();
    huge.latestRate = huge.bestRate = std::numeric_limits<int64_t>::max();
    huge.accuracy = 100;
    huge.trend = -1e19;
    huge.weakest = "čćžšđČĆŽ";
    LearnerLine note = unreadLine("/a/b/c.sqlite3", std::string(300, 'x') + " and more words");
    for (Language language : {Language::english, Language::croatian}) {
        useLanguage(language);
        std::ostringstream out;
        writeClassReport(out, {"Only drills."}, {huge, note});
        for (const std::string& line : test::linesOf(out.str()))
            EXPECT_LE(test::glyphCount(line), 80) << line;
        EXPECT_NE(out.str().find(">99999 h"), std::string::npos);
        EXPECT_NE(out.str().find("<-9999"), std::string::npos);
    }
    useLanguage(Language::english);
}

// What is said of a file may come out of the file itself: one of blanks alone is no line.
TEST(ClassReport, ANoteOfBlanksLeavesTheNameAlone) {
    std::ostringstream out;
    writeClassReport(out, {}, {unreadLine("/a/ana.sqlite3", "    "), unreadLine("/b/ivo", "x")});
    std::vector<std::string> lines = test::linesOf(out.str());
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], "  ana.sqlite3");
    EXPECT_EQ(lines[3], "  ivo               x");
}

}  // namespace
}  // namespace tasto
