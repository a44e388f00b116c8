#include "journal/stats_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "journal/key_names.h"

namespace tasto {

namespace {

constexpr std::size_t chartWidth = 70;
constexpr int chartRows = 8;
constexpr std::size_t lineWidth = 80;
constexpr std::array<std::string_view, 8> eighths = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};

// SGR colours, or nothing when the output is not a terminal.
class Paint {
public:
    explicit Paint(bool colour) : colour_(colour) {}
    std::string heading(const std::string& text) const { return wrap("1", text); }
    std::string bars(const std::string& text) const { return wrap("33", text); }
    std::string axis(const std::string& text) const { return wrap("2", text); }
    std::string key(const std::string& text) const { return wrap("1;36", text); }
    std::string warning(const std::string& text) const { return wrap("31", text); }

private:
    std::string wrap(const char* sgr, const std::string& text) const {
        if (!colour_ || text.empty()) return text;
        return "\x1b[" + std::string(sgr) + "m" + text + "\x1b[0m";
    }
    bool colour_;
};

std::size_t columnsOf(std::string_view utf8) {
    std::size_t count = 0;
    for (char byte : utf8) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

std::string padded(std::string text, std::size_t columns) {
    std::size_t have = columnsOf(text);
    if (have < columns) text.append(columns - have, ' ');
    return text;
}

std::string rightAligned(const std::string& text, std::size_t columns) {
    std::size_t have = columnsOf(text);
    return (have < columns ? std::string(columns - have, ' ') : std::string()) + text;
}

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string plural(int64_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string chartTitle(const RateSeries& series) {
    if (series.unit == "exercise") return "Keys per minute, one bar for each exercise";
    return "Keys per minute, the average of each " + series.unit;
}

void writeChart(std::ostream& out, const JournalSummary& summary, const Paint& paint) {
    RateSeries series = rateSeries(summary, chartWidth);
    double top = series.scaleTop();
    out << paint.heading(chartTitle(series)) << "\n";
    for (int row = chartRows - 1; row >= 0; --row) {
        std::string label;
        if (row == chartRows - 1) label = formatted("%.0f", top);
        if (row == chartRows / 2 - 1) label = formatted("%.0f", top / 2);
        std::string bars;
        for (const auto& bar : series.bars) {
            long eighthsHigh = bar ? std::lround(*bar / top * chartRows * 8) : 0;
            long inRow = std::clamp(eighthsHigh - row * 8L, 0L, 8L);
            // Every exercise shows, however slow.
            if (bar && row == 0 && inRow == 0) inRow = 1;
            bars += inRow == 0 ? std::string(" ") : std::string(eighths[inRow - 1]);
        }
        bars.erase(bars.find_last_not_of(' ') + 1);
        out << rightAligned(label, 7) << paint.axis(label.empty() ? " │" : " ┤") << paint.bars(bars)
            << "\n";
    }
    std::string axis;
    for (std::size_t i = 0; i < series.bars.size(); ++i) axis += "─";
    out << "      0" << paint.axis(" └" + axis) << "\n";
    std::string dates = series.firstDay;
    if (series.lastDay != series.firstDay) {
        std::size_t gap = series.bars.size() > 2 * series.firstDay.size()
                              ? series.bars.size() - 2 * series.firstDay.size()
                              : 1;
        dates += std::string(gap, ' ') + series.lastDay;
    }
    out << "         " << dates << "\n";
}

std::string resultLine(const std::string& label, const ExerciseResult& result) {
    std::string line = "    " + padded(label, 8) +
                       rightAligned(std::to_string(result.keysPerMinute), 4) + " kpm " +
                       rightAligned(std::to_string(result.wordsPerMinute), 4) + " wpm";
    line += "  " + padded(result.errors ? plural(*result.errors, "error", "errors") : "", 10);
    line += "  " + result.finishedLocal.substr(0, 10);
    if (result.rating) line += "  " + *result.rating;
    return line;
}

void writeResults(std::ostream& out, const JournalSummary& summary, const Paint& paint) {
    out << paint.heading("Best and latest results") << "\n";
    for (const KindResults& kind : summary.kinds) {
        out << "  " << kindName(kind.kind).shown << ", "
            << plural(kind.count, "exercise", "exercises") << "\n";
        out << resultLine("best", kind.best) << "\n";
        out << resultLine("latest", kind.latest) << "\n";
    }
}

// As many of the keys typed instead, the most frequent first, as the line has room for.
std::string typedInsteadList(const CharacterTotals& totals, std::size_t room) {
    std::vector<std::pair<char32_t, int64_t>> typed(totals.typedInstead.begin(),
                                                    totals.typedInstead.end());
    std::stable_sort(typed.begin(), typed.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string list;
    for (const auto& [key, count] : typed) {
        std::string item = (list.empty() ? "" : ", ") + keyName(key) + " " + std::to_string(count);
        if (columnsOf(list) + columnsOf(item) > room) return list + (list.empty() ? "…" : ", …");
        list += item;
    }
    return list;
}

void writeWeakest(std::ostream& out, const JournalSummary& summary, const Paint& paint) {
    std::vector<CharacterTotals> weakest = weakestCharacters(summary, weakestCharactersShown);
    if (weakest.empty()) return;
    out << paint.heading("Weakest characters") << "\n";
    out << "  character     due  missed  miss rate  avg time  typed instead\n";
    // The columns before the list of keys typed instead.
    constexpr std::size_t figuresWidth = 2 + 10 + 6 + 8 + 2 + 10 + 2 + 8 + 2;
    for (const CharacterTotals& c : weakest) {
        std::string missRate = formatted("%8.1f %%", c.missRate() * 100);
        std::string time = c.averageMs() ? formatted("%5.0f ms", *c.averageMs()) : "       —";
        out << "  " << paint.key(padded(keyName(c.character), 10))
            << rightAligned(std::to_string(c.expected), 6)
            << rightAligned(std::to_string(c.missed), 8) << "  "
            << (c.missed ? paint.warning(missRate) : missRate) << "  " << time;
        std::string typed = typedInsteadList(c, lineWidth - 1 - figuresWidth);
        if (!typed.empty()) out << "  " << typed;
        out << "\n";
    }
}

}  // namespace

std::string practiceTime(int64_t seconds) {
    if (seconds < 60) return std::to_string(seconds) + " s";
    int64_t minutes = seconds / 60;
    if (minutes < 60) return std::to_string(minutes) + " min";
    return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

void writeTextReport(std::ostream& out, const ReportHeading& heading, const JournalSummary& summary,
                     bool colour) {
    Paint paint(colour);
    out << paint.heading("Journal " + heading.journalPath) << "\n";
    if (!heading.narrowedTo.empty()) out << heading.narrowedTo << "\n";
    out << plural(summary.exercises, "exercise", "exercises") << ", "
        << practiceTime(summary.seconds) << " of practice, since "
        << summary.firstLocal.substr(0, 10) << " (the latest on " << summary.lastLocal.substr(0, 10)
        << ")\n\n";
    writeChart(out, summary, paint);
    out << "\n";
    writeResults(out, summary, paint);
    out << "\n";
    writeWeakest(out, summary, paint);
}

}  // namespace tasto
