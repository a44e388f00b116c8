#include "report.h"

#include <algorithm>
#include <cstdio>

namespace tasto::bench {

namespace {

constexpr int labelWidth = 18;
constexpr int cellWidth = 12;

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Every text the tables print is ASCII, so its bytes are its columns.
std::string rightAligned(const std::string& text, int width) {
    if (static_cast<int>(text.size()) >= width) return text;
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string leftAligned(const std::string& text, int width) {
    if (static_cast<int>(text.size()) >= width) return text;
    return text + std::string(static_cast<std::size_t>(width) - text.size(), ' ');
}

}  // namespace

Spread spreadOf(Rounds values) {
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    double median =
        values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {median, values.front(), values.back()};
}

void FigureTable::column(const std::string& top, const std::string& bottom) {
    if (lines_[0].empty()) lines_ = {std::string(labelWidth, ' '), std::string(labelWidth, ' ')};
    lines_[0] += rightAligned(top, cellWidth);
    lines_[1] += rightAligned(bottom, cellWidth);
}

void FigureTable::row(const std::string& label, int decimals,
                      const std::vector<Rounds>& perColumn) {
    std::string medians = leftAligned(label, labelWidth);
    std::string ranges(labelWidth, ' ');
    for (const Rounds& rounds : perColumn) {
        if (rounds.empty()) {
            medians += rightAligned("-", cellWidth);
            ranges += std::string(cellWidth, ' ');
            continue;
        }
        Spread s = spreadOf(rounds);
        medians += rightAligned(fixed(s.median, decimals), cellWidth);
        ranges +=
            rightAligned(fixed(s.lowest, decimals) + "-" + fixed(s.highest, decimals), cellWidth);
    }
    lines_.push_back(medians);
    lines_.push_back(ranges);
}

void FigureTable::print() const {
    for (const std::string& line : lines_) std::printf("%s\n", line.c_str());
}

void printTargets(const std::vector<Target>& targets) {
    std::printf("%-38s%8s%13s%10s  %s\n", "target", "median", "range", "limit", "verdict");
    for (const Target& t : targets) {
        Spread s = spreadOf(t.measured);
        double judged = t.everyRound ? s.highest : s.median;
        bool met = t.bound == Bound::atMost ? judged <= t.limit : judged < t.limit;
        std::string limit =
            (t.bound == Bound::atMost ? "<= " : "< ") + fixed(t.limit, t.decimals) + t.unit;
        std::printf("%-38s%8s%13s%10s  %s\n", t.what.c_str(),
                    (fixed(s.median, t.decimals) + t.unit).c_str(),
                    (fixed(s.lowest, t.decimals) + "-" + fixed(s.highest, t.decimals)).c_str(),
                    limit.c_str(), met ? "met" : "not met");
    }
}

}  // namespace tasto::bench
