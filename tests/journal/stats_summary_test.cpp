#include "journal/stats_summary.h"

#include <gtest/gtest.h>

#include "stats_fixtures.h"

namespace tasto {
namespace {

// A journal summed up: `perDay` exercises of `rate` keys per minute on each of the days.
JournalSummary summaryOf(const std::vector<std::string>& days, int perDay, int64_t rate) {
    JournalSummary summary;
    for (const std::string& day : days) {
        summary.days.push_back({day, rate * perDay, perDay});
        for (int i = 0; i < perDay; ++i) {
            summary.latestRates.push_back({day, rate});
            if (summary.latestRates.size() > latestRatesKept) summary.latestRates.pop_front();
        }
        summary.exercises += perDay;
    }
    return summary;
}

CharacterTotals typed(char32_t character, int64_t expected, int64_t missedOccurrences,
                      int64_t msEach) {
    CharacterTotals totals;
    totals.character = character;
    totals.expected = expected;
    totals.typedRight = expected;
    totals.missed = missedOccurrences;
    totals.missedOccurrences = missedOccurrences;
    totals.msToTypeRight = expected * msEach;
    return totals;
}

// Only characters missed, or clearly slower than the learner's usual time (the median of
// the characters due 20 times and more, here 300 ms), and no row padded with nothing.
TEST(WeakestCharacters, AreTheMissedAndTheClearlySlower) {
    JournalSummary summary;
    summary.characters = {
        typed('a', 40, 0, 200), typed('b', 40, 0, 300),
        typed('c', 40, 0, 400), typed('d', 5, 0, 449),  // slower, not clearly
        typed('e', 5, 0, 450),                          // 1.5 times the usual
        typed('f', 3, 1, 100),                          // missed once of three
        typed('g', 60, 2, 300),                         // missed, a smaller share
        typed('h', 2, 0, 2000),                         // the slowest, after those missed
    };
    std::string names;
    for (const CharacterTotals& c : weakestCharacters(summary, 10))
        names += static_cast<char>(c.character);
    EXPECT_EQ(names, "fghe");
    EXPECT_EQ(weakestCharacters(summary, 2).size(), 2u);

    // With no character due 20 times there is no usual time: only the missed are weak.
    summary.characters = {typed('a', 19, 0, 200), typed('h', 2, 0, 2000), typed('f', 3, 1, 100)};
    ASSERT_EQ(weakestCharacters(summary, 10).size(), 1u);
    EXPECT_EQ(weakestCharacters(summary, 10)[0].character, U'f');
}

// Of more exercises than are kept, the latest are those that finished last, in that order,
// wherever one was recorded: one merged in after the others that finished before every one
// kept stays out, and one that finished among them goes to its place.
TEST(LatestRates, AreThoseThatFinishedLastInTheOrderTheyFinished) {
    test::TempDirectory directory;
    std::string path = directory.file("journal.sqlite3");
    const std::time_t start = 1'797'753'600;
    const int64_t recorded = latestRatesKept + 5;
    std::vector<test::Finished> exercises;
    for (int64_t i = 0; i < recorded; ++i)
        exercises.push_back({start + 60 * i, test::drillAtRate(i)});
    exercises.push_back({start - 60, test::drillAtRate(9999)});
    exercises.push_back({start + 60 * 300 + 30, test::drillAtRate(7777)});
    test::writeJournal(path, exercises);

    Database journal = Database::open(path, Database::Access::readOnly, std::chrono::seconds(1));
    JournalSummary summary = summariseJournal(journal, {});
    std::vector<int64_t> rates;
    for (const ExerciseRate& rate : summary.latestRates) rates.push_back(rate.keysPerMinute);
    std::vector<int64_t> expected;
    for (int64_t i = recorded + 1 - static_cast<int64_t>(latestRatesKept); i < recorded; ++i) {
        expected.push_back(i);
        if (i == 300) expected.push_back(7777);
    }
    EXPECT_EQ(rates, expected);
    ASSERT_EQ(summary.kinds.size(), 1u);
    EXPECT_EQ(summary.kinds[0].latest.keysPerMinute, recorded - 1);
}

TEST(RateSeries, TakesTheSmallestPeriodThatFits) {
    struct Case {
        std::vector<std::string> days;
        int perDay;
        std::string unit;
        std::size_t bars;
        std::string firstDay;
    };
    const Case cases[] = {
        // Few exercises: one bar each.
        {{"2026-01-01", "2026-03-01"}, 3, "exercise", 6, "2026-01-01"},
        // Many on one day: the latest that fit.
        {{"2026-01-01"}, 100, "exercise", 70, "2026-01-01"},
        // Days from the first to the last, the empty ones too.
        {{"2026-01-01", "2026-01-05", "2026-03-11"}, 30, "day", 70, "2026-01-01"},
        {{"2026-01-01", "2026-03-12"}, 40, "week", 11, "2026-01-01"},
        {{"2026-01-01", "2030-12-31"}, 40, "month", 60, "2026-01-01"},
        // More months than fit: the latest.
        {{"2020-01-15", "2026-06-30", "2026-12-31"}, 40, "month", 70, "2026-06-30"},
    };
    for (const Case& c : cases) {
        RateSeries series = rateSeries(summaryOf(c.days, c.perDay, 200), 70);
        EXPECT_EQ(series.unit, c.unit) << c.days.back();
        EXPECT_EQ(series.bars.size(), c.bars) << c.days.back();
        EXPECT_EQ(series.firstDay, c.firstDay) << c.days.back();
        EXPECT_EQ(series.lastDay, c.days.back());
        ASSERT_FALSE(series.bars.empty());
        // The first bar is the first day's unless the latest periods begin later.
        EXPECT_EQ(series.bars.front().has_value(), c.firstDay == c.days.front());
        EXPECT_EQ(series.bars.back(), 200.0);
    }
    RateSeries days = rateSeries(summaryOf({"2026-01-01", "2026-01-04"}, 50, 100), 70);
    EXPECT_EQ(days.bars,
              (std::vector<std::optional<double>>{100, std::nullopt, std::nullopt, 100}));
}

// A bar for every day: the end of February is the 28th, the 29th in a leap year, and
// not in 2100, which is no leap year.
TEST(RateSeries, DaysAcrossTheEndOfFebruary) {
    struct Case {
        std::vector<std::string> days;
        std::size_t bars;
    };
    const Case cases[] = {
        {{"2027-02-27", "2027-03-01"}, 3}, {{"2028-02-28", "2028-03-01"}, 3},
        {{"2028-02-29", "2028-03-01"}, 2}, {{"2100-02-28", "2100-03-01"}, 2},
        {{"2000-02-28", "2000-03-01"}, 3}, {{"2026-12-31", "2027-01-01"}, 2},
    };
    for (const Case& c : cases) {
        RateSeries series = rateSeries(summaryOf(c.days, 40, 200), 70);
        EXPECT_EQ(series.unit, "day") << c.days.front();
        EXPECT_EQ(series.bars.size(), c.bars) << c.days.front();
        EXPECT_EQ(series.bars.back(), 200.0) << c.days.front();
    }
}

// The scale's top is the highest bar rounded up to tens, and 10 for bars of nothing.
TEST(RateSeries, ScaleTopsReadWell) {
    struct Case {
        std::vector<std::optional<double>> bars;
        double top;
    };
    const Case cases[] = {
        {{}, 10},
        {{std::nullopt, 0.4}, 10},
        {{150, 233, std::nullopt}, 240},
        {{240}, 240},
    };
    for (const Case& c : cases) {
        RateSeries series;
        series.bars = c.bars;
        EXPECT_EQ(series.scaleTop(), c.top) << c.bars.size();
    }
}

}  // namespace
}  // namespace tasto
