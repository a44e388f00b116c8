#include "journal/practice_advice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "journal/character_stats_codec.h"
#include "stats_fixtures.h"
#include "xml_document.h"

namespace tasto {
namespace {

// A character of the summary by its UTF-8 text, missed `missed` times of 100.
CharacterTotals character(std::string_view utf8, int64_t missed, int64_t msEach = 300) {
    std::optional<Utf8Char> decoded = decodeUtf8(utf8);
    CharacterTotals totals;
    totals.character = decoded ? decoded->value : static_cast<char32_t>(utf8.at(0));
    totals.expected = 100;
    totals.typedRight = 100;
    totals.missed = missed;
    totals.missedOccurrences = missed;
    totals.msToTypeRight = 100 * msEach;
    return totals;
}

JournalSummary withCharacters(std::vector<CharacterTotals> characters) {
    JournalSummary summary;
    summary.characters = std::move(characters);
    return summary;
}

TEST(PracticeAdvice, TakesTheWeakestThatTheOwnLettersDrillTakes) {
    JournalSummary summary = withCharacters({
        character("a", 1),
        character("č", 30),
        character(" ", 20),
        // Neither the blank nor these are taken by the own letters line.
        character("^", 40),
        character("\r", 40),
        character("ä", 40),
        {storedExtendedKeyBase + 75, 100, 100, 40, 40, false, 30000, {}},
        character("§", 25),
        character("Ž", 25, 900),  // as often missed as §, and slower
        character("7", 10),
        character("k", 0, 5000),  // never missed, but far slower than usual
        character("m", 0),        // neither missed nor slow
    });
    PracticeAdvice advice = practiceAdvice(summary, "");
    EXPECT_EQ(advice.ownLetters, "čŽ§7ak");
    EXPECT_EQ(advice.letterCount, 6u);
    EXPECT_TRUE(advice.blankWeak);
    EXPECT_TRUE(advice.texts.empty());

    // At most eight letters, and the blank only when it is weak.
    std::vector<CharacterTotals> many;
    for (char c = 'a'; c <= 'l'; ++c) many.push_back(character(std::string(1, c), 'm' - c));
    many.push_back(character(" ", 0));
    advice = practiceAdvice(withCharacters(many), "");
    EXPECT_EQ(advice.ownLetters, "abcdefgh");
    EXPECT_FALSE(advice.blankWeak);

    EXPECT_TRUE(practiceAdvice(withCharacters({character("a", 0)}), "").empty());
}

TEST(PracticeAdvice, NamesThePreparedTextsThatHoldMostOfThem) {
    test::TempDirectory directory;
    std::string texts = directory.file("texts");
    std::filesystem::create_directory(texts);
    auto write = [&](const std::string& name, TextView cp852) {
        test::writeBytes(texts + "/" + name, std::string(cp852.codes()));
    };
    // Both weak letters, one in four of what is typed; both, fewer; one of them, densely.
    write("ta001.txt", "čaka čaka ŽŽŽŽ aaaa"_cp);
    write("ta002.txt", "č Ž aaaaaaaaaaaaaaaaaaaaaa"_cp);
    write("ta003.txt", "čččččččč"_cp);
    write("ta004.txt", "nothing of them"_cp);
    write("ta005.txt", "ččč ŽŽŽ x"_cp);
    // Not prepared texts, whatever they hold.
    write("notes.txt", "čččččččččŽŽŽŽŽŽŽ"_cp);
    write("ta06.txt.bak", "čččččččččŽŽŽŽŽŽŽ"_cp);
    std::filesystem::create_directory(texts + "/ta007.txt");
    ASSERT_EQ(::mkfifo((texts + "/ta008.txt").c_str(), 0600), 0);

    JournalSummary summary = withCharacters({character("č", 30), character("Ž", 20)});
    PracticeAdvice advice = practiceAdvice(summary, texts);
    ASSERT_EQ(advice.texts.size(), textsAdvised);
    EXPECT_EQ(advice.texts[0].name, "ta005.txt");
    EXPECT_EQ(advice.texts[0].held, 2u);
    EXPECT_DOUBLE_EQ(advice.texts[0].share, 6.0 / 9);
    EXPECT_EQ(advice.texts[1].name, "ta001.txt");
    EXPECT_DOUBLE_EQ(advice.texts[1].share, 6.0 / 19);
    EXPECT_EQ(advice.texts[2].name, "ta002.txt");

    EXPECT_TRUE(practiceAdvice(summary, directory.file("none")).texts.empty());
}

// A journal whose drills miss č and : often and the blank once.
std::string journalMissing(test::TempDirectory& directory) {
    ExerciseRecord drill = test::sampleDrill();
    drill.characters = {
        {test::codeOf("č"_cp), 10, 10, 6, 6, 9000, {{'c', 6}}},
        {':', 10, 10, 3, 3, 5000, {{';', 3}}},
        {' ', 20, 20, 1, 1, 4000, {{'v', 1}}},
        {'a', 20, 20, 0, 0, 4000, {}},
    };
    std::string path = directory.file("journal.sqlite3");
    test::writeJournal(path, {{1'797'753'600, drill}});
    return path;
}

TEST(PracticeAdvice, EndsTheReportAndThePage) {
    test::TempDirectory directory;
    std::string journal = journalMissing(directory);
    std::string texts = directory.file("texts");
    std::filesystem::create_directory(texts);
    // Č is not č: two of the ten characters are č and one is the colon.
    test::writeBytes(texts + "/ta017.txt", std::string("čaša: Čač."_cp.codes()));

    test::StatsRun run = test::runStats({}, journal, false, texts);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines = test::linesOf(run.out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 4], "What to practise next");
    EXPECT_EQ(lines[lines.size() - 3],
              "  texts (menu C)    ta017.txt holds 2 of them, 30.0 % of its characters");
    EXPECT_EQ(lines[lines.size() - 2], "  the space bar     weak too; every text practises it");
    EXPECT_EQ(lines.back(), "  own letters (menu O): č:");

    std::string page = directory.file("page.html");
    ASSERT_EQ(test::runStats({"--html", page}, journal, false, texts).exitCode, 0);
    test::XmlDocument document(test::fileBytes(page));
    ASSERT_NE(document.document, nullptr) << "the page is not well-formed";
    EXPECT_EQ(document.texts("/h:html/h:body/*[last()]"),
              std::vector<std::string>{"own letters (menu O): č:"});
    EXPECT_EQ(document.texts("//h:table[@id='advised-texts']//h:td"),
              std::vector<std::string>{"ta017.txt holds 2 of them, 30.0 % of its characters"});
}

}  // namespace
}  // namespace tasto
