/*
 * Checks how the figures of character pairs are summed, ranked and shown. PairTable adds up the
 * pairs of several exercises and hands them over as a sorted list, the kind of list from which
 * slowestPairs and mostMissedPairs choose. The last two tests go the whole way, from a journal
 * file through the statistics run to the text report, and for one of them to the HTML page as
 * well.
 */
#include "journal/pair_totals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "journal/character_stats_codec.h"
#include "stats_fixtures.h"
#include "xml_document.h"

namespace tasto {
namespace {

TEST(PairTable, SumsEveryPairOverTheExercisesInOrder) {
    PairTable table;
    const char32_t bullet = 0x2022, left = storedExtendedKeyBase + 75;
    // After the two characters come times due, positions missed, typed right and milliseconds. The
    // two entries for č and ć add up to 10, 3, 9 and 2000.
    table.add({U'č', U'ć', 4, 1, 4, 800});
    table.add({U'a', U's', 2, 0, 2, 300});
    table.add({bullet, U'a', 1, 1, 0, 0});
    table.add({U'a', left, 1, 0, 1, 50});
    table.add({U'č', U'ć', 6, 2, 5, 1200});
    table.add({bullet, U'a', 1, 0, 1, 100});
    // The order is by the code of the character before, then of the one due, so a comes ahead of č
    // and the bullet last. inOrder is called on a moved table, which is not used afterwards.
    std::vector<PairTotals> pairs = std::move(table).inOrder();
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[0].before, U'a');
    EXPECT_EQ(pairs[0].due, U's');
    EXPECT_EQ(pairs[1].due, left);
    EXPECT_EQ(pairs[2].before, U'č');
    EXPECT_EQ(pairs[2].expected, 10);
    EXPECT_EQ(pairs[2].missedOccurrences, 3);
    EXPECT_EQ(pairs[2].typedRight, 9);
    EXPECT_EQ(pairs[2].msToTypeRight, 2000);
    EXPECT_EQ(pairs[3].before, bullet);
    EXPECT_EQ(pairs[3].expected, 2);

    PairTable crafted;
    // Adding two such values would overflow a signed integer, which is undefined in C++; the sum
    // has to stop at the maximum.
    const int64_t most = std::numeric_limits<int64_t>::max();
    crafted.add({U'a', U'b', most, 0, most, most});
    crafted.add({U'a', U'b', most, 0, most, most});
    EXPECT_EQ(std::move(crafted).inOrder()[0].msToTypeRight, most);
}

TEST(PairTable, TheSlowestAndTheMostMissedAreOfPairsDueOftenEnough) {
    // before, due, due times, missed, typed right, ms
    const std::vector<PairTotals> pairs = {
        {U'a', U'b', 10, 5, 10, 3000},   // half missed, 300 ms
        {U'a', U'c', 9, 9, 9, 9000},     // due too seldom to judge
        {U'a', U'd', 20, 10, 20, 4000},  // as often missed as ab, due more often
        {U'a', U'e', 40, 0, 40, 20000},  // the slowest, never missed
        {U'a', U'f', 10, 10, 0, 0},      // never typed right: no time
        {U'a', U'g', 30, 3, 30, 3000},
    };
    // Every pair here begins with a, so the due characters alone identify the pairs found.
    auto keys = [](const std::vector<PairTotals>& found) {
        std::u32string dues;
        for (const PairTotals& pair : found) dues += pair.due;
        return dues;
    };
    // Time is divided by times typed right: e 500 ms, b 300, d 200, g 100. With c's nine times due
    // it is left out despite its 1000 ms, and f has nothing to divide by.
    EXPECT_EQ(keys(slowestPairs(pairs, 10)), U"ebdg");
    EXPECT_EQ(keys(slowestPairs(pairs, 2)), U"eb");
    // Shares missed are f 100 %, d and b 50 %, g 10 %. The tie goes to d, due 20 times against 10;
    // e, never missed, is not listed.
    EXPECT_EQ(keys(mostMissedPairs(pairs, 10)), U"fdbg");
    EXPECT_TRUE(mostMissedPairs({}, 10).empty());
}

// Drills that type "čć" and "a " over and over: the step from č to ć slow and often missed.
std::string journalWithPairs(test::TempDirectory& directory) {
    ExerciseRecord drill = test::sampleDrill();
    const uint8_t c = test::codeOf("č"_cp), cc = test::codeOf("ć"_cp);
    // The first pair averages 12000 / 12 = 1000 ms and is missed 6 times in 12. The last is due
    // only 3 times, so neither list may show it.
    drill.pairs = {
        {c, cc, 12, 6, 12, 12000}, {'a', ' ', 12, 0, 12, 2400}, {' ', 'a', 3, 1, 3, 600}};
    std::string path = directory.file("journal.sqlite3");
    test::writeJournal(path, {{1'797'753'600, drill}});
    return path;
}

TEST(PairsReport, ShowsTheSlowestAndTheMostMissedInTheReportAndThePage) {
    test::TempDirectory directory;
    std::string journal = journalWithPairs(directory);
    std::vector<std::string> lines = test::linesOf(test::runStats({}, journal).out);
    auto heading =
        std::find(lines.begin(), lines.end(), "Pairs of characters due 10 times or more");
    ASSERT_LE(heading + 4, lines.end());
    EXPECT_EQ(heading[1], "  slowest         avg time    due    most missed       missed    due");
    EXPECT_EQ(heading[2], "  č→ć              1000 ms     12    č→ć               50.0 %     12");
    // The right half is empty because this pair was never missed.
    EXPECT_EQ(heading[3], "  a→Space           200 ms     12");
    EXPECT_EQ(heading[4], "");

    std::string page = directory.file("page.html");
    ASSERT_EQ(test::runStats({"--html", page}, journal).exitCode, 0);
    test::XmlDocument document(test::fileBytes(page));
    ASSERT_NE(document.document, nullptr) << "the page is not well-formed";
    // XPath counts from 1 and the first row holds the headings, so tr[2] is the first pair.
    EXPECT_EQ(document.texts("//h:table[@id='slowest-pairs']/h:tr[2]/h:td"),
              (std::vector<std::string>{"č", "ć", "1000 ms", "12"}));
    EXPECT_EQ(document.texts("//h:table[@id='slowest-pairs']/h:tr[3]/h:td[2]"),
              std::vector<std::string>{"Space"});
    EXPECT_EQ(document.texts("//h:table[@id='most-missed-pairs']/h:tr[2]/h:td[3]"),
              std::vector<std::string>{"50.0 %"});
    EXPECT_EQ(document.count("//h:table[@id='most-missed-pairs']/h:tr"), 1 + 1);
}

TEST(PairsReport, AJournalOfBeforePairsWereKeptShowsNone) {
    test::TempDirectory directory;
    std::string journal = directory.file("journal.sqlite3");
    test::loadSqlFixture("journal-v1.sql", journal);
    // The heading itself must be absent, not just the rows under it.
    EXPECT_EQ(test::runStats({}, journal).out.find("Pairs of characters"), std::string::npos);
}

}  // namespace
}  // namespace tasto
