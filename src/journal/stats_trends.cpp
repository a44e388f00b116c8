/*
 * Works out how practice develops over time from a JournalSummary. Whatever concerns days starts
 * from secondsByDay, which turns dates into consecutive day numbers, so that neighbouring days
 * differ by one across months and years. practiceDays and recentDays read that map, rateTrend
 * reads the latest rates, and practiceFigures puts the first and last of these into translated
 * rows. The current day comes from the caller and not from a clock, so equal input gives equal
 * figures.
 */
#include "journal/stats_trends.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "i18n/messages.h"
#include "journal/calendar_days.h"
#include "journal/saturating_sum.h"

namespace tasto {

namespace {

// The seconds of every day practised, by its day number: the rows of one day need not
// follow each other when the clock or the time zone changed between them.
std::map<int64_t, int64_t> secondsByDay(const JournalSummary& summary) {
    // The map keeps its days in ascending order, which practiceDays needs to find runs in one
    // pass.
    std::map<int64_t, int64_t> days;
    for (const DayRate& day : summary.days) {
        int64_t& seconds = days[dayNumber(day.day)];
        // A day may have several rows; their sum stops at the limit instead of overflowing.
        addSaturating(seconds, day.seconds);
    }
    return days;
}

// Needs at least one rate, since count is the divisor, and that many elements from first on.
double averageRate(std::deque<ExerciseRate>::const_iterator first, std::size_t count) {
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i, ++first)
        sum += static_cast<double>(first->keysPerMinute);
    return sum / static_cast<double>(count);
}

struct UnitTitle {
    std::string_view unit;
    std::string_view title;
};

// The table is constant, so it holds untranslated texts; accuracyTitle translates the one it picks
// when called.
constexpr UnitTitle accuracyTitles[] = {
    {"exercise", trLater("Keys right, one bar for each exercise")},
    {"day", trLater("Keys right, the share of each day")},
    {"week", trLater("Keys right, the share of each week")},
    {"month", trLater("Keys right, the share of each month")},
};

std::string runOfDays(const PracticeDays& days) {
    std::string longest = std::to_string(days.longestRun);
    if (days.currentRun == 0) return fill(tr("none now; the longest run {1}"), {longest});
    return fill(days.currentRunIncludesToday ? tr("{1} up to today; the longest run {2}")
                                             : tr("{1} up to yesterday; the longest run {2}"),
                {std::to_string(days.currentRun), longest});
}

// The format must take exactly one double; practiceFigures passes "%+.0f" to get a sign on a
// change.
std::string wholeNumber(double value, const char* format = "%.0f") {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string accuracyTitle(const RateSeries& series) {
    for (const UnitTitle& title : accuracyTitles)
        if (title.unit == series.unit) return std::string(tr(title.title));
    // An unknown unit gives an empty title.
    return {};
}

PracticeDays practiceDays(const JournalSummary& summary, std::string_view today) {
    PracticeDays result;
    int64_t todayNumber = dayNumber(today);
    int64_t runStart = 0, previous = 0;
    for (const auto& [day, seconds] : secondsByDay(summary)) {
        // On the first day previous means nothing yet, so the counter starts the run; later a gap
        // does. Days 10, 11, 12 and 14 give runs of 1, 2, 3 and 1, the longest being 3.
        if (result.practised++ == 0 || day != previous + 1) runStart = day;
        previous = day;
        int64_t run = day - runStart + 1;
        result.longestRun = std::max(result.longestRun, run);
        // Today comes after yesterday in the map, so its longer run replaces the one noted for
        // yesterday. Days after today count as practised but never as the current run.
        if (day == todayNumber || day == todayNumber - 1) {
            result.currentRun = run;
            result.currentRunIncludesToday = day == todayNumber;
        }
    }
    return result;
}

std::vector<DayPractice> recentDays(const JournalSummary& summary, std::string_view today) {
    std::map<int64_t, int64_t> seconds = secondsByDay(summary);
    int64_t last = dayNumber(today);
    std::vector<DayPractice> days;
    // Both ends are included: for day 100 the loop runs from 87 to 100, fourteen days.
    for (int64_t day = last - recentDaysShown + 1; day <= last; ++day) {
        auto found = seconds.find(day);
        // A day without practice gets an entry of 0, so the result has the same length whatever
        // the journal holds.
        days.push_back({dateOfDay(day), found == seconds.end() ? 0 : found->second});
    }
    return days;
}

std::optional<RateTrend> rateTrend(const JournalSummary& summary) {
    const std::deque<ExerciseRate>& rates = summary.latestRates;
    if (rates.size() < 2) return std::nullopt;
    // Both groups are equally large: 25 rates compare 10 with 10, and 7 compare 3 with 3, leaving
    // out the oldest. The test above ensures at least one in each.
    std::size_t each = std::min(trendExercises, rates.size() / 2);
    auto latest = rates.end() - static_cast<std::ptrdiff_t>(each);
    auto before = latest - static_cast<std::ptrdiff_t>(each);
    return RateTrend{averageRate(latest, each), averageRate(before, each), each};
}

std::vector<FigureRow> practiceFigures(const JournalSummary& summary, std::string_view today) {
    PracticeDays days = practiceDays(summary, today);
    // The date is cut from the journal's text by bytes and not made fit to show, which is left to
    // the caller.
    std::vector<FigureRow> rows = {
        {std::string(tr("days practised")),
         fill(tr("{1}, the latest on {2}"),
              {std::to_string(days.practised), summary.lastLocal.substr(0, 10)})},
        {std::string(tr("days in a row")), runOfDays(days)},
    };
    if (auto trend = rateTrend(summary)) {
        auto each = static_cast<int64_t>(trend->each);
        rows.push_back({counted(each, "latest {1}", "latest {1}"),
                        fill(tr("{1} kpm on average"), {wholeNumber(trend->latest)})});
        // Rounded before subtracting, so the change agrees with the two averages printed: 200.4
        // after 199.6 gives +0 between 200 and 200, not +1.
        double change = std::round(trend->latest) - std::round(trend->before);
        rows.push_back({fill(tr("{1} before them"), {std::to_string(each)}),
                        fill(tr("{1} kpm on average ({2})"),
                             {wholeNumber(trend->before), wholeNumber(change, "%+.0f")})});
    }
    return rows;
}

}  // namespace tasto
