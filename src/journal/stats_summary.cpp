#include "journal/stats_summary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace tasto {

namespace {

// Into a result kept from before, so that its strings keep their room: the latest result
// changes with every row.
void keepResult(ExerciseResult& result, const JournalExercise& exercise) {
    result.id = exercise.id;
    result.finishedLocal = exercise.finishedLocal;
    result.detail = exercise.detail;
    result.keysPerMinute = exercise.keysPerMinute;
    result.wordsPerMinute = exercise.wordsPerMinute;
    result.errors = exercise.errors;
    if (exercise.rating)
        result.rating = *exercise.rating;
    else
        result.rating.reset();
}

// The totals of every character met, found by the character: a table for the Latin
// letters that almost every exercise is made of, a map for the rest.
class CharacterTable {
public:
    CharacterTotals& operator[](char32_t character) {
        if (character < latin.size()) {
            int32_t& slot = latin[character];
            if (slot < 0) slot = add(character);
            return totals_[static_cast<std::size_t>(slot)];
        }
        auto [found, added] = others_.try_emplace(character, 0);
        if (added) found->second = add(character);
        return totals_[static_cast<std::size_t>(found->second)];
    }

    std::vector<CharacterTotals> inOrder() && {
        std::sort(totals_.begin(), totals_.end(),
                  [](const auto& a, const auto& b) { return a.character < b.character; });
        return std::move(totals_);
    }

private:
    int32_t add(char32_t character) {
        totals_.push_back({});
        totals_.back().character = character;
        return static_cast<int32_t>(totals_.size() - 1);
    }

    std::array<int32_t, 0x180> latin = filled();
    std::unordered_map<char32_t, int32_t> others_;
    std::vector<CharacterTotals> totals_;

    static std::array<int32_t, 0x180> filled() {
        std::array<int32_t, 0x180> slots;
        slots.fill(-1);
        return slots;
    }
};

bool betterThan(const JournalExercise& exercise, const ExerciseResult& best) {
    if (exercise.keysPerMinute != best.keysPerMinute)
        return exercise.keysPerMinute > best.keysPerMinute;
    return exercise.errors.value_or(0) < best.errors.value_or(0);
}

struct CivilDate {
    int64_t year, month, day;
};

// A YYYY-MM-DD date; what is not a digit reads as 0, so that an odd row cannot stop the
// report.
CivilDate civilDate(std::string_view date) {
    auto number = [&](std::size_t at, std::size_t length) {
        int64_t value = 0;
        for (std::size_t i = at; i < at + length && i < date.size(); ++i)
            value = value * 10 + (date[i] >= '0' && date[i] <= '9' ? date[i] - '0' : 0);
        return value;
    };
    return {number(0, 4), number(5, 2), number(8, 2)};
}

// Days since 1970-01-01, by the civil calendar.
int64_t dayNumber(std::string_view date) {
    CivilDate civil = civilDate(date);
    int64_t year = civil.year - (civil.month <= 2);
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t yearOfEra = year - era * 400;
    int64_t dayOfYear = (153 * (civil.month + (civil.month > 2 ? -3 : 9)) + 2) / 5 + civil.day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

int64_t monthNumber(std::string_view date) {
    CivilDate civil = civilDate(date);
    return civil.year * 12 + civil.month - 1;
}

struct Bucket {
    int64_t sum = 0;
    int64_t count = 0;
};

std::optional<double> averageOf(const Bucket& bucket) {
    if (bucket.count == 0) return std::nullopt;
    return static_cast<double>(bucket.sum) / bucket.count;
}

RateSeries perExercise(const JournalSummary& summary, std::size_t width) {
    RateSeries series{"exercise", {}, {}, {}};
    std::size_t shown = std::min(width, summary.latestRates.size());
    auto first = summary.latestRates.end() - static_cast<std::ptrdiff_t>(shown);
    for (auto rate = first; rate != summary.latestRates.end(); ++rate)
        series.bars.push_back(static_cast<double>(rate->keysPerMinute));
    if (shown > 0) {
        series.firstDay = first->day;
        series.lastDay = summary.latestRates.back().day;
    }
    return series;
}

// The days in periods: `periodOf` numbers the period of a day, and the latest `width`
// periods from the first day's are drawn.
RateSeries perPeriod(const JournalSummary& summary, std::size_t width, const std::string& unit,
                     const std::function<int64_t(std::string_view)>& periodOf) {
    int64_t last = periodOf(summary.days.back().day);
    int64_t first =
        std::max(periodOf(summary.days.front().day), last - static_cast<int64_t>(width) + 1);
    std::vector<Bucket> buckets(static_cast<std::size_t>(last - first + 1));
    RateSeries series{unit, {}, {}, summary.days.back().day};
    for (const DayRate& day : summary.days) {
        int64_t index = periodOf(day.day) - first;
        if (index < 0) continue;
        if (series.firstDay.empty()) series.firstDay = day.day;
        buckets[static_cast<std::size_t>(index)].sum += day.keysPerMinuteSum;
        buckets[static_cast<std::size_t>(index)].count += day.exercises;
    }
    for (const Bucket& bucket : buckets) series.bars.push_back(averageOf(bucket));
    return series;
}

}  // namespace

JournalSummary summariseJournal(Database& journal, const ExerciseFilter& filter) {
    JournalSummary summary;
    CharacterTable characters;
    std::vector<std::optional<KindResults>> kinds(exerciseKindNames.size());
    forEachExercise(journal, filter, [&](const JournalExercise& exercise) {
        if (summary.exercises++ == 0) summary.firstLocal = exercise.finishedLocal;
        summary.lastLocal = exercise.finishedLocal;
        summary.seconds += exercise.durationSeconds;

        if (summary.days.empty() || summary.days.back().day != exercise.day())
            summary.days.push_back({std::string(exercise.day())});
        summary.days.back().keysPerMinuteSum += exercise.keysPerMinute;
        ++summary.days.back().exercises;
        summary.latestRates.push_back({std::string(exercise.day()), exercise.keysPerMinute});
        if (summary.latestRates.size() > latestRatesKept) summary.latestRates.pop_front();

        auto& kind = kinds[static_cast<std::size_t>(exercise.kind)];
        if (!kind) {
            kind = KindResults{exercise.kind, 0, {}, {}};
            keepResult(kind->best, exercise);
        } else if (betterThan(exercise, kind->best)) {
            keepResult(kind->best, exercise);
        }
        ++kind->count;
        keepResult(kind->latest, exercise);

        for (const StoredCharacter& stored : exercise.characters.characters) {
            CharacterTotals& totals = characters[stored.character];
            totals.expected += stored.expected;
            totals.typedRight += stored.typedRight;
            totals.missed += stored.missed;
            totals.msToTypeRight += stored.msToTypeRight;
            for (const StoredTypedInstead& typed : exercise.characters.typedInstead(stored))
                totals.typedInstead[typed.key] += typed.count;
        }
    });
    for (auto& kind : kinds)
        if (kind) summary.kinds.push_back(std::move(*kind));
    summary.characters = std::move(characters).inOrder();
    return summary;
}

std::vector<CharacterTotals> weakestCharacters(const JournalSummary& summary, std::size_t count) {
    std::vector<CharacterTotals> weakest;
    for (const CharacterTotals& totals : summary.characters)
        if (totals.expected > 0) weakest.push_back(totals);
    std::stable_sort(weakest.begin(), weakest.end(), [](const auto& a, const auto& b) {
        // Compared as products, so that equal rates are equal exactly.
        long double left = static_cast<long double>(a.missed) * b.expected;
        long double right = static_cast<long double>(b.missed) * a.expected;
        if (left != right) return left > right;
        return a.averageMs().value_or(0) > b.averageMs().value_or(0);
    });
    if (weakest.size() > count) weakest.resize(count);
    return weakest;
}

std::vector<Substitution> substitutions(const JournalSummary& summary) {
    std::vector<Substitution> pairs;
    for (const CharacterTotals& totals : summary.characters)
        for (const auto& [typed, count] : totals.typedInstead)
            pairs.push_back({totals.character, typed, count});
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.count > b.count; });
    return pairs;
}

double RateSeries::scaleTop() const {
    double top = 10;
    for (const auto& bar : bars)
        if (bar) top = std::max(top, std::ceil(*bar / 10) * 10);
    return top;
}

RateSeries rateSeries(const JournalSummary& summary, std::size_t width) {
    if (summary.days.empty() || width == 0) return {"exercise", {}, {}, {}};
    bool allKept = summary.latestRates.size() == static_cast<std::size_t>(summary.exercises);
    if ((allKept && summary.latestRates.size() <= width) || summary.days.size() == 1)
        return perExercise(summary, width);
    int64_t firstDay = dayNumber(summary.days.front().day);
    int64_t span = dayNumber(summary.days.back().day) - firstDay + 1;
    if (span <= static_cast<int64_t>(width)) return perPeriod(summary, width, "day", dayNumber);
    if ((span + 6) / 7 <= static_cast<int64_t>(width))
        return perPeriod(summary, width, "week",
                         [&](std::string_view day) { return (dayNumber(day) - firstDay) / 7; });
    return perPeriod(summary, width, "month", monthNumber);
}

}  // namespace tasto
