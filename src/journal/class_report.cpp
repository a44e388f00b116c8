#include "journal/class_report.h"

#include <algorithm>
#include <cmath>

#include "i18n/messages.h"
#include "journal/practice_advice.h"
#include "journal/shown_text.h"
#include "journal/stats_trends.h"
#include "journal/text_columns.h"

namespace tasto {

namespace {

constexpr std::size_t lineWidth = 80;
constexpr std::size_t nameWidth = 16;

std::string fileName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A whole number with its sign in at most six columns.
std::string shownTrend(double change) {
    if (change >= 99999.5) return ">+9999";
    if (change <= -99999.5) return "<-9999";
    return formatted("%+.0f", change);
}

struct Column {
    std::string_view heading;
    std::size_t width;  // with the blanks before it
};

constexpr Column figureColumns[] = {
    {trLater("exercises"), 10}, {trLater("time"), 9},  {trLater("latest"), 8},
    {trLater("best"), 7},       {trLater("right"), 8}, {trLater("trend"), 7},
};

std::string figuresOf(const LearnerLine& learner) {
    const std::string cells[] = {
        fittedCount(static_cast<double>(learner.exercises), 9),
        classTime(learner.seconds),
        fittedCount(static_cast<double>(learner.latestRate), 7),
        fittedCount(static_cast<double>(learner.bestRate), 6),
        learner.accuracy ? formatted("%.1f %%", *learner.accuracy) : "—",
        learner.trend ? shownTrend(*learner.trend) : "—",
    };
    std::string line;
    for (std::size_t i = 0; i < std::size(figureColumns); ++i)
        line += rightAligned(cells[i], figureColumns[i].width);
    return line;
}

}  // namespace

std::string classTime(int64_t seconds) {
    if (seconds < 60) return std::to_string(seconds) + " s";
    if (seconds < 3600) return std::to_string(seconds / 60) + " min";
    int64_t hours = seconds / 3600;
    return hours > 99999 ? ">99999 h" : std::to_string(hours) + " h";
}

LearnerLine learnerLine(const std::string& path, const std::string& learnerName,
                        const JournalSummary& summary) {
    LearnerLine line;
    line.name = learnerName.empty() ? fileName(path) : learnerName;
    line.exercises = summary.exercises;
    if (summary.exercises == 0) {
        line.note = tr("no exercises yet");
        return line;
    }
    line.seconds = summary.seconds;
    line.latestRate = summary.latestRates.empty() ? 0 : summary.latestRates.back().keysPerMinute;
    // A kind whose every result was rated "Previše grešaka !" has no best.
    for (const KindResults& kind : summary.kinds)
        if (kind.best) line.bestRate = std::max(line.bestRate, kind.best->keysPerMinute);
    double right = 0, wrong = 0;
    for (const DayRate& day : summary.days) {
        right += static_cast<double>(day.keysRight);
        wrong += static_cast<double>(day.keysWrong);
    }
    if (right + wrong > 0) line.accuracy = 100 * right / (right + wrong);
    if (auto trend = rateTrend(summary))
        line.trend = std::round(trend->latest) - std::round(trend->before);
    line.weakest = practiceAdvice(summary, "").ownLetters;
    std::size_t kept = std::min(classRatesKept, summary.latestRates.size());
    for (auto rate = summary.latestRates.end() - static_cast<std::ptrdiff_t>(kept);
         rate != summary.latestRates.end(); ++rate)
        line.latestRates.push_back(rate->keysPerMinute);
    return line;
}

LearnerLine unreadLine(const std::string& path, const std::string& note) {
    LearnerLine line;
    line.name = fileName(path);
    line.note = note;
    line.unread = true;
    return line;
}

std::string_view classColumnsExplained() {
    return tr(
        "Latest: the keys per minute of the latest exercise; best: of the fastest; "
        "right: the share of keys typed right; trend: the keys per minute of the "
        "latest ten exercises against the ten before; weakest: the letters most often "
        "missed, as typed into the own letters drill (menu O).");
}

void writeClassReport(std::ostream& out, const ClassHeading& heading,
                      const std::vector<LearnerLine>& learners) {
    out << counted(static_cast<int64_t>(learners.size()), "Class report, {1} journal",
                   "Class report, {1} journals")
        << "\n";
    if (!heading.narrowedTo.empty()) out << heading.narrowedTo << "\n";
    std::string header = "  " + padded(std::string(tr("learner")), nameWidth);
    for (const Column& column : figureColumns)
        header += rightAligned(cutToColumns(shownText(tr(column.heading)), column.width - 1),
                               column.width);
    out << cutToColumns(header + "  " + std::string(tr("weakest")), lineWidth) << "\n";
    for (const LearnerLine& learner : learners) {
        std::string name = padded(cutToColumns(shownText(learner.name), nameWidth), nameWidth);
        if (!learner.note.empty()) {
            // The note goes on in lines of its own under the figures' columns.
            std::string note = wrapped(shownText(learner.note), lineWidth, 2 + nameWidth + 2);
            // A note of blanks alone shows as nothing: the name stands on its line alone.
            if (note.empty())
                out << "  " << cutToColumns(shownText(learner.name), nameWidth) << "\n";
            else
                out << "  " << name << note.substr(nameWidth + 2);
            continue;
        }
        out << cutToColumns("  " + name + figuresOf(learner) + "  " + shownText(learner.weakest),
                            lineWidth)
            << "\n";
    }
    out << "\n" << wrapped(std::string(classColumnsExplained()), lineWidth, 0);
}

}  // namespace tasto
