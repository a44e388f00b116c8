/*
 * Writes the report section by section to one stream, with writeTextReport fixing the order and
 * handing the same summary and Paint to each section. Figures come ready from helpers such as
 * rateSeries, practiceFigures and weakestCharacters; the code here turns them into lines. Both
 * charts go through writeChart, which, like the bars of the recent days, builds its rows from
 * eighthsInRow and glyphs. Widths are measured on plain text, so padding and cutting must come
 * before Paint adds its escape sequences, which would count as columns. No state is kept between
 * calls.
 */
#include "journal/stats_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "dos/cp852.h"
#include "i18n/messages.h"
#include "journal/key_names.h"
#include "journal/practice_advice.h"
#include "journal/shown_text.h"
#include "journal/stats_trends.h"
#include "journal/text_columns.h"

namespace tasto {

namespace {

// Seven columns of scale label and two of axis stand before the bars, so 70 bars end in column 79
// of the 80.
constexpr std::size_t chartWidth = 70;
constexpr int chartRows = 8;
constexpr int accuracyChartRows = 4;
constexpr std::size_t lineWidth = 80;
// Entry n - 1 is the glyph n eighths high. Each takes several bytes but one column, so they are
// strings and not chars.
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
    // Empty text stays empty, so a blank row of a chart carries no escape sequence. The closing
    // reset ends every attribute, so painted pieces cannot be nested.
    std::string wrap(const char* sgr, const std::string& text) const {
        if (!colour_ || text.empty()) return text;
        return "\x1b[" + std::string(sgr) + "m" + text + "\x1b[0m";
    }
    bool colour_;
};

// A number of the scale in at most the seven columns before the axis.
std::string scaleLabel(double value) {
    // Digits are ASCII, so size() is also the number of columns. 9999999 still fits, while
    // 12345678 becomes "1.2e+07", seven columns again.
    std::string label = formatted("%.0f", value);
    return label.size() <= 7 ? label : formatted("%.1e", value);
}

// The day of a local time as the journal has it, fit to show.
std::string shownDay(std::string_view local) {
    // Ten columns hold YYYY-MM-DD. shownText goes first, so the cut counts what will really be
    // printed.
    return leadingColumns(shownText(local), 10);
}

std::string chartTitle(const RateSeries& series) {
    // A unit that is none of the three tested here gets the title for months.
    if (series.unit == "exercise")
        return std::string(tr("Keys per minute, one bar for each exercise"));
    if (series.unit == "day") return std::string(tr("Keys per minute, the average of each day"));
    if (series.unit == "week") return std::string(tr("Keys per minute, the average of each week"));
    return std::string(tr("Keys per minute, the average of each month"));
}

// How high a column of glyphs stands in a row of a chart `rows` high: eighths of a row.
long eighthsInRow(std::optional<double> value, double bottom, double top, int rows, int row) {
    // No value leaves a gap even in the lowest row, whereas a value at the bottom of the scale
    // still draws one eighth there.
    if (!value) return 0;
    // A value below the bottom, which no exercise has, draws as the lowest.
    double fraction = std::clamp((*value - bottom) / (top - bottom), 0.0, 1.0);
    // The whole column is rounded once and then shared out among the rows, row 0 being the lowest.
    // With 30 on a scale of 0 to 100 and 4 rows, 0.3 * 32 rounds to 10 eighths: row 0 gets 8, row
    // 1 gets 2, the others 0. The top must lie above the bottom, since their difference is the
    // divisor.
    long eighthsHigh = std::lround(fraction * rows * 8);
    long inRow = std::clamp(eighthsHigh - row * 8L, 0L, 8L);
    // Every value shows, however low.
    if (row == 0 && inRow == 0) inRow = 1;
    return inRow;
}

// Expects 0 to 8 eighths. Zero has no glyph and would index before the array, so it becomes a
// blank.
std::string glyphs(long eighthsHigh, std::size_t width) {
    std::string column;
    for (std::size_t i = 0; i < width; ++i)
        column += eighthsHigh == 0 ? std::string(" ") : std::string(eighths[eighthsHigh - 1]);
    return column;
}

// The scale of a chart: its values from the bottom to the top, and the labels at the
// bottom, half way and the top.
struct ChartScale {
    // Values at or below the bottom draw alike, so a bar shows only the part of its value above
    // it.
    double bottom;
    double top;
    // Each must fit in seven columns: rightAligned never cuts, and a longer label would push its
    // row out of line with the others.
    std::string bottomLabel, middleLabel, topLabel;
};

// Prints the rows, then the axis with the bottom label, then the dates. Each bar of the series
// takes one column, so the caller limits the width by how many bars it asks for.
void writeChart(std::ostream& out, const std::string& title, const RateSeries& series, int rows,
                const ChartScale& scale, const Paint& paint) {
    out << paint.heading(title) << "\n";
    // The stream only moves down, so the highest row is printed first.
    for (int row = rows - 1; row >= 0; --row) {
        std::string label;
        if (row == rows - 1) label = scale.topLabel;
        // The upper edge of this row is half the height: of 8 rows it is row 3, which ends at 4 of
        // 8. The top label likewise belongs to the upper edge of its row.
        if (row == rows / 2 - 1) label = scale.middleLabel;
        std::string bars;
        for (const auto& bar : series.bars)
            bars += glyphs(eighthsInRow(bar, scale.bottom, scale.top, rows, row), 1);
        // In a row of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole row is erased.
        bars.erase(bars.find_last_not_of(' ') + 1);
        out << rightAligned(label, 7) << paint.axis(label.empty() ? " │" : " ┤") << paint.bars(bars)
            << "\n";
    }
    std::string axis;
    // The glyph is longer than one byte, so the constructor that repeats a char cannot make this
    // line.
    for (std::size_t i = 0; i < series.bars.size(); ++i) axis += "─";
    out << rightAligned(scale.bottomLabel, 7) << paint.axis(" └" + axis) << "\n";
    std::string first = shownDay(series.firstDay), last = shownDay(series.lastDay);
    std::string dates = first;
    if (series.lastDay != series.firstDay) {
        // Puts the last date's end under the last bar: 70 bars less two dates of 10 columns leave
        // 50 blanks. The comparison comes first because the sizes are unsigned and a short series
        // would wrap round; then one blank parts the dates.
        std::size_t gap = series.bars.size() > columnsOf(first) + columnsOf(last)
                              ? series.bars.size() - columnsOf(first) - columnsOf(last)
                              : 1;
        dates += std::string(gap, ' ') + last;
    }
    // Nine blanks match the seven columns of labels and the two of the axis, so the first date
    // starts under the first bar.
    out << "         " << dates << "\n";
}

void writeRateChart(std::ostream& out, const JournalSummary& summary, const Paint& paint) {
    RateSeries series = rateSeries(summary, chartWidth);
    // The scale starts at 0, so the height of a bar is in proportion to its rate.
    double top = series.scaleTop();
    writeChart(out, chartTitle(series), series, chartRows,
               {0, top, "0", scaleLabel(top / 2), scaleLabel(top)}, paint);
}

void writeAccuracyChart(std::ostream& out, const JournalSummary& summary, const Paint& paint) {
    RateSeries series = accuracySeries(summary, chartWidth);
    // Without a single bar the section leaves out its title and its closing blank line as well.
    if (std::none_of(series.bars.begin(), series.bars.end(), [](auto bar) { return bar; })) return;
    // The scale need not start at 0. With a bottom of 80 the middle label reads 90 %, and a bar of
    // 90 fills two of the four rows.
    double bottom = series.shareScaleBottom();
    writeChart(out, accuracyTitle(series), series, accuracyChartRows,
               {bottom, 100, formatted("%.0f %%", bottom), formatted("%.0f %%", (bottom + 100) / 2),
                "100 %"},
               paint);
    out << "\n";
}

void writeDays(std::ostream& out, const JournalSummary& summary, const std::string& today,
               const Paint& paint) {
    out << paint.heading(std::string(tr("Days of practice"))) << "\n";
    // Values start after 20 columns. They can hold text from the journal and labels are
    // translated, so the value passes through shownText and the finished line is cut.
    for (const FigureRow& row : practiceFigures(summary, today))
        out << cutToColumns("  " + padded(row.label, 18) + shownText(row.value), lineWidth) << "\n";
    out << "\n";
}

// A day's time in at most four columns: 45s, 12m, 3h.
std::string dayTime(int64_t seconds) {
    // A damaged row's negative duration is no practice either.
    if (seconds <= 0) return "·";
    if (seconds < 60) return std::to_string(seconds) + "s";
    // Minutes run up to 99 and fractions are dropped: 5999 seconds give "99m", 6000 give "1h".
    // Changing over at 60 minutes would lose the detail between one and two hours.
    if (seconds < 100 * 60) return std::to_string(seconds / 60) + "m";
    if (seconds < 100 * 3600) return std::to_string(seconds / 3600) + "h";
    return "99h+";
}

void writeRecentDays(std::ostream& out, const JournalSummary& summary, const std::string& today,
                     const Paint& paint) {
    std::vector<DayPractice> days = recentDays(summary, today);
    // The longest day sets the scale and fills all three rows, 24 eighths; a day half as long gets
    // 12, one full row and half of the next.
    int64_t most = 0;
    for (const DayPractice& day : days) most = std::max(most, day.seconds);
    out << paint.heading(fill(tr("Time practised a day, the two weeks up to {1}"), {today}))
        << "\n";
    constexpr int rows = 3;
    // A blank, three columns of bar and a blank. The times and dates are right-aligned in four
    // columns, so they end under the last column of their bar. Fourteen days take 70 columns after
    // the indent of two.
    constexpr std::size_t cell = 5;
    for (int row = rows - 1; row >= 0; --row) {
        std::string bars = "  ";
        for (const DayPractice& day : days) {
            std::optional<double> seconds;
            // A day without practice stays without a value, because a 0 would still be drawn as
            // one eighth.
            if (day.seconds > 0) seconds = static_cast<double>(day.seconds);
            // The scale is at least 1 high, so two weeks without practice do not divide by zero.
            bars += " " +
                    glyphs(eighthsInRow(seconds, 0, static_cast<double>(std::max<int64_t>(most, 1)),
                                        rows, row),
                           cell - 2) +
                    " ";
        }
        bars.erase(bars.find_last_not_of(' ') + 1);
        out << paint.bars(bars) << "\n";
    }
    std::string times = "  ", dates = "  ";
    for (const DayPractice& day : days) {
        times += rightAligned(dayTime(day.seconds), cell - 1) + " ";
        // Takes DD out of YYYY-MM-DD. substr throws when the string is shorter than 8, so
        // recentDays must give full dates.
        dates += rightAligned(day.day.substr(8, 2), cell - 1) + " ";
    }
    times.erase(times.find_last_not_of(' ') + 1);
    dates.erase(dates.find_last_not_of(' ') + 1);
    out << times << "\n" << paint.axis(dates) << "\n\n";
}

std::string resultLine(const std::string& label, const ExerciseResult& result) {
    // Each figure is padded to a fixed width, so the lines for best and latest stand under each
    // other.
    std::string line =
        "    " + padded(label, 8) + rightAligned(std::to_string(result.keysPerMinute), 4) + " " +
        padded(std::string(tr("kpm")), 4) + rightAligned(std::to_string(result.wordsPerMinute), 4) +
        " " + std::string(tr("wpm"));
    // A result without an error count gets blanks instead, which keeps the date in its column; a
    // count of 0 is printed.
    line +=
        "  " + padded(result.errors ? counted(*result.errors, "{1} error", "{1} errors") : "", 10);
    line += "  " + shownDay(result.finishedLocal);
    // The rating comes last because its length is not fixed: when the line is too long, the cut
    // takes from its end.
    if (result.rating) line += "  " + shownText(*result.rating);
    return cutToColumns(line, lineWidth);
}

void writeResults(std::ostream& out, const JournalSummary& summary, const Paint& paint) {
    out << paint.heading(std::string(tr("Best and latest results"))) << "\n";
    const std::string best(tr("best")), latest(tr("latest"));
    for (const KindResults& kind : summary.kinds) {
        out << "  " << tr(kindName(kind.kind).shown) << ", "
            << counted(kind.count, "{1} exercise", "{1} exercises") << "\n";
        // A kind may have no best result, but it has a latest one, which is printed without a
        // test.
        if (kind.best)
            out << resultLine(best, *kind.best) << "\n";
        else
            out << "    " << padded(best, 8) << " "
                << tr("none: every one was rated Previše grešaka !") << "\n";
        out << resultLine(latest, kind.latest) << "\n";
    }
}

// As many of the keys typed instead, the most frequent first, as `room` columns hold,
// with "…" for the rest.
std::string typedInsteadList(const CharacterTotals& totals, std::size_t room) {
    std::vector<std::pair<char32_t, int64_t>> typed(totals.typedInstead.begin(),
                                                    totals.typedInstead.end());
    // Copied into a vector because the totals are not ordered by count. The stable sort leaves
    // keys with equal counts in the order the totals hold them.
    std::stable_sort(typed.begin(), typed.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> items;
    std::size_t columns = 0;
    // The width of the list with one more item, counting ", " before each item but the first.
    auto joinedColumns = [&](const std::string& item) {
        return columns + (items.empty() ? 0 : 2) + columnsOf(item);
    };
    for (const auto& [key, count] : typed) {
        std::string item = keyName(key) + " " + std::to_string(count);
        // Stops at the first item that does not fit, even if a later one would, so that no more
        // frequent key is skipped without a sign.
        if (joinedColumns(item) > room) break;
        columns = joinedColumns(item);
        items.push_back(item);
    }
    // Room for the "…" may cost items already kept. With items of 4, 3 and 3 columns and a room of
    // 10, the first two take 9; three more would make 12, so the second goes too and the list ends
    // at 7 columns.
    bool cut = items.size() < typed.size();
    // The "…" that says so takes ", …" after the last item kept, or a column alone.
    while (cut && !items.empty() && columns + 3 > room) {
        items.pop_back();
        columns = 0;
        for (std::size_t i = 0; i < items.size(); ++i) columns += (i ? 2 : 0) + columnsOf(items[i]);
    }
    std::string list;
    for (const std::string& item : items) list += (list.empty() ? "" : ", ") + item;
    // With no item left the "…" stands alone, so the caller must offer at least one column.
    if (cut) list += list.empty() ? "…" : ", …";
    return list;
}

void writeWeakest(std::ostream& out, const JournalSummary& summary, const Paint& paint) {
    std::vector<CharacterTotals> weakest = weakestCharacters(summary, weakestCharactersShown);
    if (weakest.empty()) return;
    out << paint.heading(std::string(tr("Weakest characters"))) << "\n";
    // Each heading keeps a blank before it, however long its translation.
    auto heading = [](std::string_view text, std::size_t width) {
        // The blank is part of the text being aligned, so it survives when the translation fills
        // or exceeds the width.
        return rightAligned(" " + std::string(tr(text)), width);
    };
    out << "  " << padded(std::string(tr("character")), 10) << heading("due", 7)
        << heading("missed", 8) << " " << heading("miss rate", 10) << " " << heading("avg time", 9)
        << "  " << tr("typed instead") << "\n";
    for (const CharacterTotals& c : weakest) {
        std::string name = padded(keyName(c.character), 10);
        std::string counts = rightAligned(std::to_string(c.expected), 6) +
                             rightAligned(std::to_string(c.missedOccurrences), 8) + "  ";
        // "≤" where exercises of before the journal's version 2 give only an upper bound.
        std::string missRate = rightAligned(
            (c.missedOccurrencesBound ? "≤ " : "") + formatted("%.1f %%", c.missRate() * 100), 10);
        // Without an average a dash stands at the right of the same eight columns.
        std::string time = c.averageMs() ? formatted("%5.0f ms", *c.averageMs()) : "       —";
        out << "  " << paint.key(name) << counts
            << (c.missedOccurrences ? paint.warning(missRate) : missRate) << "  " << time;
        // Adds up what the line takes, with two columns each for the indent, the gap before the
        // time and the gap before the list. Usual widths make 2 + 10 + 16 + 10 + 2 + 8 + 2 = 50
        // and leave 30 for the list.
        std::size_t figures =
            2 + columnsOf(name) + columnsOf(counts) + columnsOf(missRate) + 2 + columnsOf(time) + 2;
        // Very large counts can widen the line. The subtraction below is unsigned and would wrap
        // to a huge room without this test.
        if (figures < lineWidth) {
            std::string typed = typedInsteadList(c, lineWidth - figures);
            if (!typed.empty()) out << "  " << typed;
        }
        out << "\n";
    }
}

std::string pairName(const PairTotals& pair) {
    return keyName(pair.before) + "→" + keyName(pair.due);
}

std::string pairCell(const PairTotals* pair, const std::string& figure, std::size_t pairWidth) {
    // A missing pair is as wide as a real one, so the right half stays in place when the left list
    // is the shorter.
    if (!pair) return std::string(pairWidth + 10 + 7, ' ');
    // The count gets at most six of its seven columns, so a blank always parts it from the figure.
    return padded(pairName(*pair), pairWidth) + rightAligned(figure, 10) +
           rightAligned(fittedCount(static_cast<double>(pair->expected), 6), 7);
}

void writePairs(std::ostream& out, const JournalSummary& summary, const Paint& paint) {
    // No pairs at all leave the section out; pairs that are all below the threshold get the
    // heading and a sentence instead.
    if (summary.pairs.empty()) return;
    std::vector<PairTotals> slowest = slowestPairs(summary.pairs, pairsShown);
    std::vector<PairTotals> missed = mostMissedPairs(summary.pairs, pairsShown);
    out << paint.heading(fill(tr("Pairs of characters due {1} times or more"),
                              {std::to_string(pairDueAtLeast)}))
        << "\n";
    if (slowest.empty() && missed.empty()) {
        out << "  " << tr("None was due as often yet.") << "\n\n";
        return;
    }
    constexpr std::size_t pairWidth = 14;
    out << "  " << padded(std::string(tr("slowest")), pairWidth)
        << rightAligned(std::string(tr("avg time")), 10) << rightAligned(std::string(tr("due")), 7)
        << "    " << padded(std::string(tr("most missed")), pairWidth)
        << rightAligned(std::string(tr("missed")), 10) << rightAligned(std::string(tr("due")), 7)
        << "\n";
    // Runs to the end of the longer list. The average of a slow pair is read without a test, so
    // slowestPairs must return only pairs that have one.
    for (std::size_t i = 0; i < std::max(slowest.size(), missed.size()); ++i) {
        const PairTotals* slow = i < slowest.size() ? &slowest[i] : nullptr;
        const PairTotals* miss = i < missed.size() ? &missed[i] : nullptr;
        std::string line =
            "  " +
            pairCell(slow, slow ? fittedCount(*slow->averageMs(), 6) + " ms" : "", pairWidth) +
            "    " +
            pairCell(miss, miss ? formatted("%.1f %%", miss->missShare() * 100) : "", pairWidth);
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << "\n";
    }
    out << "\n";
}

// Ends the report: its last line is what to type into the own letters drill.
void writeAdvice(std::ostream& out, const PracticeAdvice& advice, const Paint& paint) {
    out << paint.heading(std::string(tr("What to practise next"))) << "\n";
    if (advice.empty()) {
        out << "  " << tr("No character stands out as weak.") << "\n";
        return;
    }
    // Only the first text carries the label; it is emptied after that, and padding keeps the later
    // lines under the first.
    std::string_view textsLabel = tr("texts (menu C)");
    for (const TextAdvice& text : advice.texts) {
        out << "  " << padded(std::string(textsLabel), 18)
            << fill(tr("{1} holds {2} of them, {3} % of its characters"),
                    {text.name, std::to_string(text.held), formatted("%.1f", text.share * 100)})
            << "\n";
        textsLabel = "";
    }
    // The space bar has its own line, worded "too" when letters are weak as well.
    if (advice.blankWeak)
        out << "  " << padded(std::string(tr("the space bar")), 18)
            << (advice.letterCount ? tr("weak too; every text practises it")
                                   : tr("weak; every text practises it"))
            << "\n";
    if (advice.letterCount)
        out << "  " << tr("own letters (menu O):") << " " << paint.key(advice.ownLetters) << "\n";
}

// "Journal" and its file name; a name too long for the line goes on a line of its own,
// its end if even that is too short.
std::string journalHeading(const std::string& path) {
    // Must outlive the view taken of it below, which is copied into the result only at the return.
    std::string name = shownText(path);
    std::string journal(tr("Journal"));
    if (columnsOf(journal) + 1 + columnsOf(name) <= lineWidth) return journal + " " + name;
    std::string_view shown = name;
    // Drops whole characters from the front, so the end of the path with the file name remains. A
    // byte that does not decode is dropped alone, so each turn shortens the view and the loop
    // ends.
    while (columnsOf(shown) > lineWidth) {
        std::optional<Utf8Char> first = decodeUtf8(shown);
        shown.remove_prefix(first ? first->length : 1);
    }
    return journal + "\n" + std::string(shown);
}

}  // namespace

std::string practiceTime(int64_t seconds) {
    // Units are rounded down: 22439 seconds are 373 full minutes, shown as "6 h 13 min". A
    // negative number also ends here and is shown in seconds.
    if (seconds < 60) return std::to_string(seconds) + " s";
    int64_t minutes = seconds / 60;
    if (minutes < 60) return std::to_string(minutes) + " min";
    return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

std::string practiceTotal(const JournalSummary& summary) {
    // A capped sum is only a lower bound, hence the "over".
    if (summary.secondsCapped) return fill(tr("over {1}"), {practiceTime(summary.seconds)});
    return practiceTime(summary.seconds);
}

void writeTextReport(std::ostream& out, const ReportHeading& heading, const JournalSummary& summary,
                     bool colour) {
    Paint paint(colour);
    out << paint.heading(journalHeading(heading.journalPath)) << "\n";
    if (!heading.narrowedTo.empty()) out << heading.narrowedTo << "\n";
    // On two lines where one is too short.
    std::string totals =
        fill(tr("{1}, {2} of practice,"),
             {counted(summary.exercises, "{1} exercise", "{1} exercises"), practiceTotal(summary)});
    std::string dates = fill(tr("since {1} (the latest on {2})"),
                             {shownDay(summary.firstLocal), shownDay(summary.lastLocal)});
    bool oneLine = columnsOf(totals) + 1 + columnsOf(dates) <= lineWidth;
    out << totals << (oneLine ? " " : "\n") << dates << "\n\n";
    writeRateChart(out, summary, paint);
    // The rate chart, the results and the weakest characters do not end with a blank line, so it
    // is written here after each; the other sections before the advice write their own.
    out << "\n";
    writeAccuracyChart(out, summary, paint);
    writeDays(out, summary, heading.today, paint);
    writeRecentDays(out, summary, heading.today, paint);
    writeResults(out, summary, paint);
    out << "\n";
    writeWeakest(out, summary, paint);
    out << "\n";
    writePairs(out, summary, paint);
    writeAdvice(out, practiceAdvice(summary, heading.preparedTexts), paint);
}

}  // namespace tasto
