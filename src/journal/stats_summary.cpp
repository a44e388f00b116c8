#include "journal/stats_summary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

#include "journal/calendar_days.h"
#include "journal/character_pair_index.h"
#include "journal/saturating_sum.h"

namespace tasto {

namespace {

// Into a result kept from before, so that its strings keep their room: the latest result
// changes with every row.
void keepResult(ExerciseResult& result, const JournalExercise& exercise) {
    result.id = exercise.id;
    result.finishedUtc = exercise.finishedUtc;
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

// The keys typed instead of each character, summed by the pair of the two and given to the
// characters' totals at the end: a map of each character's, searched at every row, took a
// tenth of the time a long journal is read in.
class TypedInsteadTable {
public:
    void add(char32_t character, const StoredTypedInstead& typed) {
        CharacterPairIndex::Found found = index_.of(character, typed.key);
        if (found.added) totals_.push_back({character, typed.key, 0});
        totals_[found.number].count += typed.count;
    }

    void addTo(CharacterTable& characters) const {
        for (const Substitution& typed : totals_)
            characters[typed.expected].typedInstead[typed.typed] += typed.count;
    }

private:
    CharacterPairIndex index_;
    std::vector<Substitution> totals_;
};

// The days met, found by the day. Rows mostly come day after day, so the day of the row
// before is tried first; a day met again later, after a clock set wrong or a flight west,
// is found in the index.
class DayTable {
public:
    DayRate& of(std::string_view day) {
        if (last_ < days_.size() && days_[last_].day == day) return days_[last_];
        auto [found, added] = index_.try_emplace(std::string(day), days_.size());
        if (added) days_.push_back({std::string(day)});
        last_ = found->second;
        return days_[last_];
    }

    std::vector<DayRate> inOrder() && {
        std::sort(days_.begin(), days_.end(),
                  [](const auto& a, const auto& b) { return a.day < b.day; });
        return std::move(days_);
    }

private:
    std::vector<DayRate> days_;
    std::unordered_map<std::string, std::size_t> index_;
    std::size_t last_ = 0;
};

// The times a character of an exercise recorded before the journal's version 2 took more
// than the right key, at most: every wrong key typed instead of it taken for a time of its
// own. Those wrong keys count an extended key once, as the wrong codes did not.
int64_t upperBoundOfMissed(const StoredCharacters& characters, const StoredCharacter& c) {
    int64_t wrongKeys = 0;
    for (const StoredTypedInstead& typed : characters.typedInstead(c)) wrongKeys += typed.count;
    if (wrongKeys == 0) wrongKeys = c.missedOccurrences;
    return std::min(wrongKeys, c.expected);
}

// The screens' rating of a result with more errors than its exercise allows, however fast.
constexpr std::string_view tooManyErrors = "Previše grešaka !";

bool mayBeBest(const JournalExercise& exercise) {
    return !exercise.rating ||
           exercise.rating->substr(0, exercise.rating->find_last_not_of(' ') + 1) != tooManyErrors;
}

// Of two results at the same rate, the one with fewer errors is better, and of two with
// as few the one that finished earlier stays: it reached that first. Rows come in the
// order they were recorded, so of two that finished at the same second the one kept is the
// one recorded first.
bool betterThan(const JournalExercise& exercise, const ExerciseResult& best) {
    if (exercise.keysPerMinute != best.keysPerMinute)
        return exercise.keysPerMinute > best.keysPerMinute;
    if (exercise.errors.value_or(0) != best.errors.value_or(0))
        return exercise.errors.value_or(0) < best.errors.value_or(0);
    return exercise.finishedUtc < best.finishedUtc;
}

// Whether the exercise finished after the one kept, or at the same second: rows come in
// the order they were recorded, and of two of one second the later recorded is the later.
bool finishedNoEarlier(const JournalExercise& exercise, std::string_view keptUtc) {
    return exercise.finishedUtc >= keptUtc;
}

// The latest latestRatesKept exercises in the order they finished. The rows come in that
// order but for those merged from another journal, which go to their place, or nowhere
// when they finished before every one kept. The room of the one that drops out is used
// again for the one that comes in.
void keepLatestRate(std::deque<ExerciseRate>& rates, const JournalExercise& exercise,
                    int64_t keysRight, int64_t keysWrong) {
    bool full = rates.size() == latestRatesKept;
    if (full && !finishedNoEarlier(exercise, rates.front().finishedUtc)) return;
    ExerciseRate rate;
    if (full) {
        rate = std::move(rates.front());
        rates.pop_front();
    }
    rate.day = exercise.day();
    rate.keysPerMinute = exercise.keysPerMinute;
    rate.keysRight = keysRight;
    rate.keysWrong = keysWrong;
    rate.id = exercise.id;
    rate.finishedUtc = exercise.finishedUtc;
    if (rates.empty() || finishedNoEarlier(exercise, rates.back().finishedUtc)) {
        rates.push_back(std::move(rate));
        return;
    }
    auto place = std::upper_bound(
        rates.begin(), rates.end(), exercise.finishedUtc,
        [](std::string_view utc, const ExerciseRate& kept) { return utc < kept.finishedUtc; });
    rates.insert(place, std::move(rate));
}

// What a bar is the average of: a sum, over how many.
struct Bucket {
    double sum = 0;
    double count = 0;
};

std::optional<double> averageOf(const Bucket& bucket) {
    if (bucket.count == 0) return std::nullopt;
    return bucket.sum / bucket.count;
}

// The figure a series draws, as the bucket of a day and of an exercise.
struct Measure {
    Bucket (*ofDay)(const DayRate&);
    Bucket (*ofExercise)(const ExerciseRate&);
};

constexpr Measure keysPerMinute{
    [](const DayRate& day) {
        return Bucket{static_cast<double>(day.keysPerMinuteSum),
                      static_cast<double>(day.exercises)};
    },
    [](const ExerciseRate& rate) {
        return Bucket{static_cast<double>(rate.keysPerMinute), 1};
    },
};

Bucket shareRight(int64_t right, int64_t wrong) {
    return {100.0 * static_cast<double>(right),
            static_cast<double>(right) + static_cast<double>(wrong)};
}

constexpr Measure accuracy{
    [](const DayRate& day) { return shareRight(day.keysRight, day.keysWrong); },
    [](const ExerciseRate& rate) { return shareRight(rate.keysRight, rate.keysWrong); },
};

RateSeries perExercise(const JournalSummary& summary, std::size_t width, const Measure& measure) {
    RateSeries series{"exercise", {}, {}, {}};
    std::size_t shown = std::min(width, summary.latestRates.size());
    auto first = summary.latestRates.end() - static_cast<std::ptrdiff_t>(shown);
    for (auto rate = first; rate != summary.latestRates.end(); ++rate)
        series.bars.push_back(averageOf(measure.ofExercise(*rate)));
    if (shown > 0) {
        series.firstDay = first->day;
        series.lastDay = summary.latestRates.back().day;
    }
    return series;
}

// The days in periods: `periodOf` numbers the period of a day, and the latest `width`
// periods up to the latest day's are drawn. The days are in the order of their text,
// which a day of the journal that is no date need not keep, so the first and the last
// period are looked for and every day is placed by its own period.
RateSeries perPeriod(const JournalSummary& summary, std::size_t width, const std::string& unit,
                     const std::function<int64_t(std::string_view)>& periodOf,
                     const Measure& measure) {
    std::vector<int64_t> periods;
    for (const DayRate& day : summary.days) periods.push_back(periodOf(day.day));
    auto [earliest, latest] = std::minmax_element(periods.begin(), periods.end());
    int64_t last = *latest;
    int64_t first = std::max(*earliest, last - static_cast<int64_t>(width) + 1);
    std::vector<Bucket> buckets(static_cast<std::size_t>(last - first + 1));
    RateSeries series{unit, {}, {}, {}};
    for (std::size_t i = 0; i < summary.days.size(); ++i) {
        if (periods[i] < first) continue;
        const DayRate& day = summary.days[i];
        if (series.firstDay.empty()) series.firstDay = day.day;
        series.lastDay = day.day;
        Bucket figures = measure.ofDay(day);
        Bucket& bucket = buckets[static_cast<std::size_t>(periods[i] - first)];
        bucket.sum += figures.sum;
        bucket.count += figures.count;
    }
    for (const Bucket& bucket : buckets) series.bars.push_back(averageOf(bucket));
    return series;
}

RateSeries seriesOf(const JournalSummary& summary, std::size_t width, const Measure& measure) {
    if (summary.days.empty() || width == 0) return {"exercise", {}, {}, {}};
    bool allKept = summary.latestRates.size() == static_cast<std::size_t>(summary.exercises);
    if ((allKept && summary.latestRates.size() <= width) || summary.days.size() == 1)
        return perExercise(summary, width, measure);
    int64_t firstDay = std::numeric_limits<int64_t>::max();
    int64_t lastDay = std::numeric_limits<int64_t>::min();
    for (const DayRate& day : summary.days) {
        firstDay = std::min(firstDay, dayNumber(day.day));
        lastDay = std::max(lastDay, dayNumber(day.day));
    }
    int64_t span = lastDay - firstDay + 1;
    if (span <= static_cast<int64_t>(width))
        return perPeriod(summary, width, "day", dayNumber, measure);
    if ((span + 6) / 7 <= static_cast<int64_t>(width))
        return perPeriod(
            summary, width, "week",
            [&](std::string_view day) { return (dayNumber(day) - firstDay) / 7; }, measure);
    return perPeriod(summary, width, "month", monthNumber, measure);
}

}  // namespace

JournalSummary summariseJournal(Database& journal, const ExerciseFilter& filter,
                                PairsRead pairsRead) {
    JournalSummary summary;
    DayTable days;
    CharacterTable characters;
    // When the first and the last of them finished, in UTC.
    std::string firstUtc, lastUtc;
    TypedInsteadTable typedInstead;
    PairTable pairs;
    std::vector<std::optional<KindResults>> kinds(exerciseKindNames.size());
    forEachExercise(
        journal, filter, pairsRead,
        [&](const JournalExercise& exercise) {
            if (summary.exercises++ == 0 || exercise.finishedUtc < firstUtc) {
                firstUtc = exercise.finishedUtc;
                summary.firstLocal = exercise.finishedLocal;
            }
            if (finishedNoEarlier(exercise, lastUtc)) {
                lastUtc = exercise.finishedUtc;
                summary.lastLocal = exercise.finishedLocal;
            }
            // A damaged row's negative duration counts as no practice, not as time taken back.
            const int64_t seconds = std::max<int64_t>(exercise.durationSeconds, 0);
            if (!summary.secondsCapped)
                summary.secondsCapped = addSaturating(summary.seconds, seconds);

            int64_t keysRight = 0, keysWrong = 0;
            for (const StoredCharacter& stored : exercise.characters.characters) {
                addSaturating(keysRight, stored.typedRight);
                addSaturating(keysWrong, stored.missed);
            }
            DayRate& day = days.of(exercise.day());
            addSaturating(day.keysPerMinuteSum, exercise.keysPerMinute);
            ++day.exercises;
            addSaturating(day.seconds, seconds);
            addSaturating(day.keysRight, keysRight);
            addSaturating(day.keysWrong, keysWrong);
            keepLatestRate(summary.latestRates, exercise, keysRight, keysWrong);

            auto& kind = kinds[static_cast<std::size_t>(exercise.kind)];
            if (!kind) kind = KindResults{exercise.kind, 0, {}, {}};
            if (mayBeBest(exercise) && (!kind->best || betterThan(exercise, *kind->best)))
                keepResult(kind->best ? *kind->best : kind->best.emplace(), exercise);
            ++kind->count;
            if (finishedNoEarlier(exercise, kind->latest.finishedUtc))
                keepResult(kind->latest, exercise);

            if (exercise.pairs)
                for (const StoredPair& pair : *exercise.pairs) pairs.add(pair);
            for (const StoredCharacter& stored : exercise.characters.characters) {
                CharacterTotals& totals = characters[stored.character];
                totals.expected += stored.expected;
                totals.typedRight += stored.typedRight;
                totals.missed += stored.missed;
                int64_t occurrences = stored.missedOccurrences;
                if (exercise.characters.missedOccurrencesEstimated) {
                    occurrences = upperBoundOfMissed(exercise.characters, stored);
                    // One wrong key is one time missed: no bound but the count.
                    totals.missedOccurrencesBound |= occurrences > 1;
                }
                totals.missedOccurrences += occurrences;
                totals.msToTypeRight += stored.msToTypeRight;
                for (const StoredTypedInstead& typed : exercise.characters.typedInstead(stored))
                    typedInstead.add(stored.character, typed);
            }
        },
        [&](const SkippedRow& row) { summary.skipped.push_back(row); });
    for (auto& kind : kinds)
        if (kind) summary.kinds.push_back(std::move(*kind));
    typedInstead.addTo(characters);
    summary.characters = std::move(characters).inOrder();
    summary.days = std::move(days).inOrder();
    summary.pairs = std::move(pairs).inOrder();
    return summary;
}

namespace {

std::optional<double> usualMs(const JournalSummary& summary) {
    std::vector<double> times;
    for (const CharacterTotals& totals : summary.characters)
        if (totals.expected >= usualTimeDue && totals.averageMs())
            times.push_back(*totals.averageMs());
    if (times.empty()) return std::nullopt;
    std::sort(times.begin(), times.end());
    std::size_t middle = times.size() / 2;
    return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

}  // namespace

std::vector<CharacterTotals> weakestCharacters(const JournalSummary& summary, std::size_t count) {
    std::optional<double> usual = usualMs(summary);
    auto clearlySlower = [&](const CharacterTotals& totals) {
        return usual && totals.averageMs() && *totals.averageMs() >= slowerThanUsual * *usual;
    };
    std::vector<CharacterTotals> weakest;
    for (const CharacterTotals& totals : summary.characters)
        if (totals.expected > 0 && (totals.missedOccurrences > 0 || clearlySlower(totals)))
            weakest.push_back(totals);
    std::stable_sort(weakest.begin(), weakest.end(), [](const auto& a, const auto& b) {
        // Compared as products, so that equal shares are equal exactly.
        long double left = static_cast<long double>(a.missedOccurrences) * b.expected;
        long double right = static_cast<long double>(b.missedOccurrences) * a.expected;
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

double RateSeries::shareScaleBottom() const {
    double bottom = 90;
    for (const auto& bar : bars)
        if (bar) bottom = std::min(bottom, std::floor(std::max(*bar, 0.0) / 10) * 10);
    return bottom;
}

RateSeries rateSeries(const JournalSummary& summary, std::size_t width) {
    return seriesOf(summary, width, keysPerMinute);
}

RateSeries accuracySeries(const JournalSummary& summary, std::size_t width) {
    return seriesOf(summary, width, accuracy);
}

}  // namespace tasto
