#include "journal/stats_trends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "i18n/messages.h"
#include "journal/calendar_days.h"
#include "stats_fixtures.h"
#include "support/utf8_text.h"
#include "xml_document.h"

namespace tasto {
namespace {

// Days as the summary keeps them: in the order of the rows, which need not be the order
// of the days, with `seconds` of practice each.
JournalSummary daysOf(const std::vector<std::string>& days, int64_t seconds = 60) {
    JournalSummary summary;
    for (const std::string& day : days) {
        summary.days.push_back({day, 100, 1, seconds});
        summary.latestRates.push_back({day, 100});
        ++summary.exercises;
    }
    if (!days.empty()) summary.lastLocal = days.back() + "T12:00:00+01:00";
    return summary;
}

TEST(CalendarDays, DatesAndDayNumbersMatchAcrossMonthsYearsAndCenturies) {
    EXPECT_EQ(dayNumber("1970-01-01"), 0);
    EXPECT_EQ(dateOfDay(-1), "1969-12-31");
    EXPECT_EQ(dayNumber("2028-03-01") - dayNumber("2028-02-28"), 2);
    EXPECT_EQ(dayNumber("2100-03-01") - dayNumber("2100-02-28"), 1);
    for (int64_t day = dayNumber("1999-12-01"); day < dayNumber("2101-01-31"); ++day)
        ASSERT_EQ(dayNumber(dateOfDay(day)), day) << dateOfDay(day);
}

TEST(PracticeDays, CountsTheDaysAndTheRunThatReachesTodayOrYesterday) {
    struct Case {
        std::vector<std::string> days;
        std::string today;
        int64_t practised, currentRun;
        bool includesToday;
        int64_t longestRun;
    };
    const Case cases[] = {
        {{}, "2026-12-25", 0, 0, false, 0},
        {{"2026-12-25"}, "2026-12-25", 1, 1, true, 1},
        // A run lives on through a day still to be practised.
        {{"2026-12-22", "2026-12-23", "2026-12-24"}, "2026-12-25", 3, 3, false, 3},
        {{"2026-12-20", "2026-12-21", "2026-12-22", "2026-12-23"}, "2026-12-25", 4, 0, false, 4},
        // Across the end of February and of the year.
        {{"2028-02-28", "2028-02-29", "2028-03-01"}, "2028-03-01", 3, 3, true, 3},
        {{"2026-12-31", "2027-01-01"}, "2027-01-02", 2, 2, false, 2},
        // Rows out of the order of days, and a day met twice, count each day once.
        {{"2026-12-24", "2026-12-10", "2026-12-25", "2026-12-11", "2026-12-12", "2026-12-24"},
         "2026-12-25",
         5,
         2,
         true,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days.empty() ? "none" : c.days.back());
        PracticeDays days = practiceDays(daysOf(c.days), c.today);
        EXPECT_EQ(days.practised, c.practised);
        EXPECT_EQ(days.currentRun, c.currentRun);
        EXPECT_EQ(days.currentRunIncludesToday, c.includesToday);
        EXPECT_EQ(days.longestRun, c.longestRun);
    }
}

TEST(RecentDays, GivesEveryOneOfTheTwoWeeksUpToTodayWithItsTime) {
    JournalSummary summary = daysOf({"2026-02-10", "2026-02-16", "2026-03-01", "2026-03-01"}, 90);
    summary.days.push_back({"2026-03-02", 0, 1, 5});  // a day after the report's
    std::vector<DayPractice> days = recentDays(summary, "2026-03-01");
    ASSERT_EQ(days.size(), 14u);
    EXPECT_EQ(days.front().day, "2026-02-16");
    EXPECT_EQ(days.front().seconds, 90);
    EXPECT_EQ(days[12].day, "2026-02-28");
    EXPECT_EQ(days[12].seconds, 0);
    EXPECT_EQ(days.back().day, "2026-03-01");
    EXPECT_EQ(days.back().seconds, 180);
}

TEST(RateTrend, ComparesTheLatestExercisesWithAsManyBefore) {
    JournalSummary summary;
    EXPECT_FALSE(rateTrend(summary));
    summary.latestRates.push_back({"2026-12-01", 100});
    EXPECT_FALSE(rateTrend(summary));
    summary.latestRates.push_back({"2026-12-01", 120});
    summary.latestRates.push_back({"2026-12-01", 140});
    // Three: the latest one against the one before, the first left out.
    auto few = rateTrend(summary);
    ASSERT_TRUE(few);
    EXPECT_EQ(few->each, 1u);
    EXPECT_EQ(few->latest, 140);
    EXPECT_EQ(few->before, 120);
    for (int i = 0; i < 30; ++i) summary.latestRates.push_back({"2026-12-02", i < 20 ? 150 : 200});
    auto many = rateTrend(summary);
    ASSERT_TRUE(many);
    EXPECT_EQ(many->each, trendExercises);
    EXPECT_EQ(many->latest, 200);
    EXPECT_EQ(many->before, 150);
}

TEST(AccuracySeries, IsTheShareOfKeysRightOverTheRateChartsBars) {
    JournalSummary summary;
    // 90 right and 10 wrong, a day of speed tests alone, then 99 and 1.
    summary.days = {{"2026-12-01", 400, 2, 60, 90, 10},
                    {"2026-12-02", 200, 1, 30, 0, 0},
                    {"2026-12-04", 200, 1, 30, 99, 1}};
    summary.exercises = 600;  // more than the latest rates kept: bars of days
    RateSeries series = accuracySeries(summary, 70);
    EXPECT_EQ(series.unit, rateSeries(summary, 70).unit);
    EXPECT_EQ(series.bars,
              (std::vector<std::optional<double>>{90, std::nullopt, std::nullopt, 99}));
    EXPECT_EQ(series.shareScaleBottom(), 90);
    series.bars = {87.5, 100};
    EXPECT_EQ(series.shareScaleBottom(), 80);
    series.bars = {99.0, std::nullopt};
    EXPECT_EQ(series.shareScaleBottom(), 90);
}

// A journal of the last days, written at noon of each, `perDay` drills a day.
std::string recentJournal(test::TempDirectory& directory, const std::vector<int>& daysAgo,
                          int perDay, int32_t seconds = 12) {
    std::string path = directory.file("journal.sqlite3");
    std::vector<test::Finished> exercises;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    local.tm_hour = 12;
    local.tm_min = local.tm_sec = 0;
    local.tm_isdst = -1;
    for (int ago : daysAgo) {
        std::tm day = local;
        day.tm_mday -= ago;
        for (int i = 0; i < perDay; ++i) {
            ExerciseRecord drill = test::sampleDrill();
            drill.durationSeconds = seconds;
            drill.keysPerMinute = 100 + 10 * static_cast<int32_t>(exercises.size());
            exercises.push_back({std::mktime(&day) + i, drill});
        }
    }
    test::writeJournal(path, exercises);
    return path;
}

std::string localToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", &local);
    return day;
}

std::vector<std::string> sectionOf(const std::string& report, const std::string& heading) {
    std::vector<std::string> lines = test::linesOf(report);
    auto start = std::find_if(lines.begin(), lines.end(),
                              [&](const std::string& line) { return line.rfind(heading, 0) == 0; });
    return {start, std::find(start, lines.end(), "")};
}

TEST(TrendsReport, ShowsAccuracyTheDaysAndTheLastTwoWeeks) {
    test::TempDirectory directory;
    std::string journal = recentJournal(directory, {20, 2, 1, 0}, 2);
    test::StatsRun run = test::runStats({}, journal);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The sample drill types 17 keys right and 4 wrong (the extended key one): 81.0 %, two
    // eighths of a row over 80 %.
    std::vector<std::string> accuracy = sectionOf(run.out, "Keys right, one bar for each exercise");
    ASSERT_EQ(accuracy.size(), 7u);
    EXPECT_EQ(accuracy[1], "  100 % ┤");
    EXPECT_EQ(accuracy[3], "   90 % ┤");
    EXPECT_EQ(accuracy[4], "        │▂▂▂▂▂▂▂▂");
    EXPECT_EQ(accuracy[5], "   80 % └────────");

    std::vector<std::string> days = sectionOf(run.out, "Days of practice");
    ASSERT_EQ(days.size(), 5u);
    EXPECT_EQ(days[1], "  days practised    4, the latest on " + localToday());
    EXPECT_EQ(days[2], "  days in a row     3 up to today; the longest run 3");
    EXPECT_EQ(days[3], "  latest 4          155 kpm on average");
    EXPECT_EQ(days[4], "  4 before them     115 kpm on average (+40)");

    std::vector<std::string> recent = sectionOf(run.out, "Time practised a day");
    ASSERT_EQ(recent.size(), 6u);
    EXPECT_EQ(recent[4], "     ·    ·    ·    ·    ·    ·    ·    ·    ·    ·    ·  24s  24s  24s");
    EXPECT_TRUE(recent[3].ends_with("███  ███  ███")) << recent[3];
}

TEST(TrendsPage, ShowsAccuracyTheDaysAndTheLastTwoWeeks) {
    test::TempDirectory directory;
    std::string journal = recentJournal(directory, {20, 2, 1, 0}, 2);
    std::string page = directory.file("page.html");
    ASSERT_EQ(test::runStats({"--html", page}, journal).exitCode, 0);
    test::XmlDocument document(test::fileBytes(page));
    ASSERT_NE(document.document, nullptr) << "the page is not well-formed";
    std::vector<std::string> bars =
        document.texts("//s:svg[@id='accuracy-chart']//s:rect[@class='bar']/s:title");
    EXPECT_EQ(bars, std::vector<std::string>(8, "81.0 % of the keys right"));
    EXPECT_EQ(document.texts("//h:table[@id='practice-days']//h:td"),
              (std::vector<std::string>{"4, the latest on " + localToday(),
                                        "3 up to today; the longest run 3", "155 kpm on average",
                                        "115 kpm on average (+40)"}));
    // A bar for each of the three days of the last two weeks, and a date under every day.
    std::vector<std::string> days =
        document.texts("//s:svg[@id='recent-days']/s:rect[@class='bar']/s:title");
    ASSERT_EQ(days.size(), 3u);
    EXPECT_TRUE(days.back().ends_with(": 24 s")) << days.back();
    EXPECT_EQ(document.count("//s:svg[@id='recent-days']/s:text"), 2 * 14);
}

TEST(TrendsReport, FitsEightyColumnsAtAnyTimeAndInEveryLanguage) {
    test::TempDirectory directory;
    std::string journal = recentJournal(directory, {13, 0}, 40, 2'000'000'000);
    for (Language language : {Language::english, Language::croatian}) {
        useLanguage(language);
        std::string report = test::runStats({}, journal).out;
        std::vector<std::string> lines = sectionOf(report, std::string(tr("Days of practice")));
        std::vector<std::string> recent = sectionOf(
            report, std::string(tr("Time practised a day, the two weeks up to {1}")).substr(0, 20));
        lines.insert(lines.end(), recent.begin(), recent.end());
        ASSERT_EQ(lines.size(), 11u) << report;
        for (const std::string& line : lines) EXPECT_LE(test::glyphCount(line), 80) << line;
        EXPECT_TRUE(lines[9].ends_with("99h+")) << lines[9];
    }
    useLanguage(Language::english);
}

}  // namespace
}  // namespace tasto
