/*
 * Builds two HTML pages, the report on one journal and the table of a class, each with its style
 * and its SVG pictures inside it. The section writers of the report put their markup straight on
 * the stream, one after the other, and work out the coordinates of their drawings themselves.
 * Their figures come from the JournalSummary; the list of exercises takes its ids from there too,
 * but reads the rows from the journal again. Text of the journal passes through `escaped` on its
 * way out, while `number` writes most fractions and coordinates. The class page shares the style
 * and these helpers, and draws a small line for a learner instead of charts.
 */
#include "journal/stats_html.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "i18n/messages.h"
#include "journal/croatian_keyboard.h"
#include "journal/exercise_kinds.h"
#include "journal/key_names.h"
#include "journal/pair_totals.h"
#include "journal/practice_advice.h"
#include "journal/shown_text.h"
#include "journal/stats_trends.h"

namespace tasto {

namespace {

// The sixteen DOS colours as a VGA showed them.
constexpr std::array<std::string_view, 16> dosPalette = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

// Places in the palette above, so a change in heatMapColours changes the page as well. As these
// are constants, an index outside the sixteen colours does not compile.
constexpr std::string_view screenBlue = dosPalette[heatMapColours.background];
constexpr std::string_view keyGreen = dosPalette[heatMapColours.key];
constexpr std::string_view letterWhite = dosPalette[heatMapColours.letter];
constexpr std::string_view homeYellow = dosPalette[heatMapColours.homeRowLetter];
constexpr std::string_view accentYellow = dosPalette[heatMapColours.accent];
constexpr std::string_view notTypedGrey = dosPalette[colour::darkGrey];

// The number of bars asked of both series over time. The plot is 900 units wide, so 120 bars get
// 7.5 units each, 6 of them painted.
constexpr std::size_t chartBars = 120;

// What keeps the page within 2 MB whatever the journal holds: the latest exercises only,
// each text of the journal cut, the longest lists cut.
constexpr int64_t pageExercisesShown = 300;
// writeExercises takes the ids of its rows from latestRates. If fewer were kept there than are
// shown here, the table would be shorter than its heading says.
static_assert(pageExercisesShown <= latestRatesKept, "the summary keeps the latest shown");
constexpr std::size_t pageTextColumns = 60;
constexpr std::size_t pageListShown = 200;

// Text of the journal as the page's text and attribute values: characters XML does not
// allow replaced, and the ones of its markup escaped.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the text, so the ampersand that begins an escape is not escaped again. For the
    // same reason text must come through here once: a second pass would make the escapes
    // themselves visible on the page.
    for (char c : shownText(text, LineBreaks::kept)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            // Attribute values on these pages stand in double quotes, so this quote would end them
            // early; the single quote needs no escape.
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// `format` must take exactly one double. The result is cut at 63 characters, and its decimal sign
// is that of the C locale: coordinates need a point there, since a comma separates x from y in a
// list of points.
std::string number(double value, const char* format = "%.1f") {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Goes into both pages as it stands, not through `escaped`, so it must stay free of characters
// that mean markup.
const char* const style = R"(
body { font-family: sans-serif; margin: 2em; color: #222; max-width: 1100px; }
h1 { font-size: 1.6em; } h2 { font-size: 1.2em; margin-top: 2em; }
table { border-collapse: collapse; font-size: 0.9em; }
th, td { padding: 0.2em 0.6em; border-bottom: 1px solid #ddd; text-align: left; }
td.n, th.n { text-align: right; }
svg { display: block; margin: 1em 0; }
svg text { font-family: monospace; }
.legend td { border: none; vertical-align: middle; }
svg.rates { margin: 0; }
kbd { font-family: monospace; font-size: 1.3em; background: #eee; padding: 0.1em 0.4em; }
)";

// A chart of bars over time: its values from `bottom` to `top`, the scale written at the
// bottom, half way and the top, and every bar's value in its title.
struct BarChart {
    // Written into the attribute unescaped, so it has to be a plain name. Like `description` it is
    // a view: its text must live until writeBarChart returns.
    std::string_view id;
    std::string heading;
    std::string_view description;
    // Must lie below `top`, as the bars are scaled by the difference of the two.
    double bottom;
    double top;
    // A printf format for `number`, taking one double; a percent sign after the figure is written
    // as two.
    const char* scaleFormat;
    // A plain function pointer, so a lambda given here cannot capture anything. Its text is
    // escaped by writeBarChart and should come unescaped.
    std::string (*barTitle)(double value);
};

void writeBarChart(std::ostream& out, const BarChart& chart, const RateSeries& series) {
    // SVG counts y downwards from the top. The plot is 260 - 30 - 10 = 220 units high and reaches
    // from y 10 to y 230, with the dates in the strip below it. On a scale from 0 to 200 a value
    // of 50 is a bar 55 high that starts at y 175.
    const double width = 960, height = 260, left = 50, bottom = 30,
                 plotHeight = height - bottom - 10;
    double span = chart.top - chart.bottom;
    // The room for one bar with its margins. Counting at least one bar keeps the division defined
    // for an empty series.
    double step =
        (width - left - 10) / static_cast<double>(std::max<std::size_t>(series.bars.size(), 1));
    out << "<h2>" << escaped(chart.heading) << "</h2>\n";
    out << "<svg id=\"" << chart.id << "\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width
        << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << " " << height
        << "\" role=\"img\" aria-label=\"" << escaped(chart.description) << "\">\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"" << screenBlue << "\"/>\n";
    // Lines for the bottom, the middle and the top of the scale, at y 230, 120 and 10.
    for (double fraction : {0.0, 0.5, 1.0}) {
        double y = 10 + plotHeight * (1 - fraction);
        out << "<line x1=\"" << left << "\" y1=\"" << y << "\" x2=\"" << width - 10 << "\" y2=\""
            << y << "\" stroke=\"#5555ff\" stroke-width=\"1\"/>\n";
        out << "<text x=\"" << left - 6 << "\" y=\"" << y + 4 << "\" fill=\"" << letterWhite
            << "\" font-size=\"12\" text-anchor=\"end\">"
            << number(chart.bottom + span * fraction, chart.scaleFormat) << "</text>\n";
    }
    for (std::size_t i = 0; i < series.bars.size(); ++i) {
        // A stretch of time without a value keeps its place as a gap, so the bars after it do not
        // move to the left.
        if (!series.bars[i]) continue;
        // A value at the bottom of the scale still gets a bar one unit high, which can be seen and
        // pointed at for its title. There is no limit upwards: the scale has to reach the highest
        // value, or the bar leaves the plot.
        double barHeight = std::max(1.0, plotHeight * (*series.bars[i] - chart.bottom) / span);
        // The bar takes the middle 80 % of its step, with a tenth left free on either side.
        out << "<rect class=\"bar\" x=\""
            << number(left + step * static_cast<double>(i) + step * 0.1) << "\" y=\""
            << number(10 + plotHeight - barHeight) << "\" width=\"" << number(step * 0.8)
            << "\" height=\"" << number(barHeight) << "\" fill=\"" << accentYellow << "\"><title>"
            << escaped(chart.barTitle(*series.bars[i])) << "</title></rect>\n";
    }
    out << "<text x=\"" << left << "\" y=\"" << height - 8 << "\" fill=\"" << letterWhite
        << "\" font-size=\"12\">" << escaped(series.firstDay) << "</text>\n";
    out << "<text x=\"" << width - 10 << "\" y=\"" << height - 8 << "\" fill=\"" << letterWhite
        << "\" font-size=\"12\" text-anchor=\"end\">" << escaped(series.lastDay) << "</text>\n";
    out << "</svg>\n";
}

void writeRateChart(std::ostream& out, const JournalSummary& summary) {
    RateSeries series = rateSeries(summary, chartBars);
    // The series chooses its own unit, and the heading follows it; a unit other than these three
    // is headed as months.
    std::string heading(series.unit == "exercise" ? tr("Keys per minute, each exercise")
                        : series.unit == "day"    ? tr("Keys per minute, the average of each day")
                        : series.unit == "week"   ? tr("Keys per minute, the average of each week")
                                                : tr("Keys per minute, the average of each month"));
    // The scale begins at zero, so the bars can be compared by their whole height. The string made
    // for the description lives until the end of this statement, which is long enough for the view
    // of it in the chart.
    writeBarChart(
        out,
        {"rate-chart", heading, std::string(tr("Keys per minute over time")), 0, series.scaleTop(),
         "%.0f",
         [](double value) { return fill(tr("{1} keys per minute"), {number(value, "%.0f")}); }},
        series);
}

void writeAccuracyChart(std::ostream& out, const JournalSummary& summary) {
    RateSeries series = accuracySeries(summary, chartBars);
    // Asks whether a bar is there, not how high it is. A journal with no share to show gets no
    // chart, rather than an empty frame.
    if (std::none_of(series.bars.begin(), series.bars.end(), [](auto bar) { return bar; })) return;
    // The scale ends at 100 but begins where the series says, so a bar shows how far the share
    // lies above that bottom: if the bottom were 80, a share of 90 % would fill half the height. A
    // bottom of 100 would leave no span to divide by.
    writeBarChart(
        out,
        {"accuracy-chart", accuracyTitle(series), tr("The share of keys typed right over time"),
         series.shareScaleBottom(), 100, "%.0f %%",
         [](double value) { return fill(tr("{1} % of the keys right"), {number(value)}); }},
        series);
}

// `today` is handed in from the heading, not read from a clock, so this table and the chart of
// recent days speak of the same day.
void writePracticeDays(std::ostream& out, const JournalSummary& summary, const std::string& today) {
    out << "<h2>" << escaped(tr("Days of practice")) << "</h2>\n<table id=\"practice-days\">\n";
    for (const FigureRow& row : practiceFigures(summary, today))
        out << "<tr><th>" << escaped(row.label) << "</th><td>" << escaped(row.value)
            << "</td></tr>\n";
    out << "</table>\n";
}

// The minutes of each of the last two weeks, a bar a day with its date under it.
void writeRecentDays(std::ostream& out, const JournalSummary& summary, const std::string& today) {
    std::vector<DayPractice> days = recentDays(summary, today);
    // Begins at 1, not 0, so that the bar heights do not divide by zero when no day had any
    // practice.
    int64_t most = 1;
    for (const DayPractice& day : days) most = std::max(most, day.seconds);
    const double width = 960, height = 200, left = 20, plotTop = 24, plotHeight = 130;
    // The room for one day; with 14 days it is 920 / 14, about 65.7 units. The list must not be
    // empty.
    double step = (width - 2 * left) / static_cast<double>(days.size());
    out << "<h2>" << escaped(fill(tr("Time practised a day, the two weeks up to {1}"), {today}))
        << "</h2>\n";
    out << "<svg id=\"recent-days\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width
        << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << " " << height
        << "\" role=\"img\" aria-label=\""
        << escaped(tr("Time practised on each of the last 14 days")) << "\">\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"" << screenBlue << "\"/>\n";
    for (std::size_t i = 0; i < days.size(); ++i) {
        const DayPractice& day = days[i];
        double middle = left + step * (static_cast<double>(i) + 0.5);
        // A day without practice keeps its column and its date, with a dot in place of the time
        // and no bar.
        std::string time = day.seconds ? practiceTime(day.seconds) : "·";
        if (day.seconds) {
            // The longest day fills the 130 units and the others are in proportion. If it had 1200
            // seconds, a day of 300 gets a bar 32.5 high, from y 121.5 down to 154. The least
            // height of 1 keeps a very short day visible.
            double barHeight = std::max(
                1.0, plotHeight * static_cast<double>(day.seconds) / static_cast<double>(most));
            out << "<rect class=\"bar\" x=\"" << number(middle - step * 0.35) << "\" y=\""
                << number(plotTop + plotHeight - barHeight) << "\" width=\"" << number(step * 0.7)
                << "\" height=\"" << number(barHeight) << "\" fill=\"" << accentYellow
                << "\"><title>" << escaped(day.day + ": " + time) << "</title></rect>\n";
        }
        out << "<text x=\"" << number(middle) << "\" y=\"" << number(plotTop + plotHeight + 18)
            << "\" fill=\"" << letterWhite << "\" font-size=\"12\" text-anchor=\"middle\">"
            << escaped(time) << "</text>\n";
        // Leaves out the year and the dash after it, so YYYY-MM-DD is shown as MM-DD. A day
        // shorter than five characters would make substr throw.
        out << "<text x=\"" << number(middle) << "\" y=\"" << number(plotTop + plotHeight + 36)
            << "\" fill=\"" << letterWhite << "\" font-size=\"12\" text-anchor=\"middle\">"
            << escaped(day.day.substr(5)) << "</text>\n";
    }
    out << "</svg>\n";
}

// What one key of the keyboard has gathered from all the characters typed with it.
struct KeyErrors {
    int64_t expected = 0;
    int64_t missed = 0;
    // `missed` is an upper bound (stats_summary.h).
    bool bound = false;
};

// The heat of a miss rate, from white (none) through light red to red at the largest.
std::string heatColour(double fraction) {
    struct Rgb {
        double r, g, b;
    };
    // Three fixed points: white at 0, light red at one half and dark red at 1.
    const Rgb none{255, 255, 255}, light{255, 85, 85}, most{170, 0, 0};
    auto mix = [](const Rgb& a, const Rgb& b, double t) {
        return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
    };
    // Keeps every channel within 0 to 255. Each then takes two hexadecimal digits, and the colour
    // with its # and the closing zero fits the eight characters of `text` exactly.
    fraction = std::clamp(fraction, 0.0, 1.0);
    // Each half of the range is stretched to 0 to 1 for its own mix, and both give light red where
    // they meet. A fraction of 0.25 is half way from white to light red: #ffaaaa.
    Rgb c = fraction < 0.5 ? mix(none, light, fraction * 2) : mix(light, most, fraction * 2 - 1);
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<unsigned>(std::lround(c.r)),
                  static_cast<unsigned>(std::lround(c.g)), static_cast<unsigned>(std::lround(c.b)));
    return text;
}

// `unit` is the distance from one key to the next, the gap included, so a key one unit wide is
// painted 46 wide. The 70 units above the first row hold the names of hands and fingers.
constexpr double unit = 52, gap = 6, keyTop = 70, stripHeight = 20;

// From key widths to pixels, after a margin of 20: 0 gives 20, 1 gives 72.
double keyX(double left) {
    return 20 + left * unit;
}
double rowY(int row) {
    return keyTop + row * unit;
}

// Where the keys of `finger` end and the next finger's begin on a row: the middle of the
// gap between the two keys.
std::optional<double> fingerBorder(int row, Finger finger) {
    // Looks at neighbours in the list, so the keys of a row must stand together and from left to
    // right. The first change away from `finger` counts. A key's left edge plus its width is where
    // the next key begins; half a gap back from there is the middle of the gap. For a change at 5
    // units that is 20 + 260 - 3 = 277.
    auto keys = croatianKeyboard();
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        if (keys[i].row != row || keys[i + 1].row != row) continue;
        if (keys[i].finger == finger && keys[i + 1].finger != finger)
            return keyX(keys[i].left + keys[i].width) - gap / 2;
    }
    // The finger has no key on this row, or its keys are the last of it.
    return std::nullopt;
}

void writeFingerLines(std::ostream& out) {
    // Stops before the right little finger, which has no neighbour to its right. The numbers of
    // the fingers must run in the order of the keyboard for this and for the names below.
    for (int f = static_cast<int>(Finger::leftLittle); f < static_cast<int>(Finger::rightLittle);
         ++f) {
        auto finger = static_cast<Finger>(f);
        std::string points;
        // The first four rows only; the fifth row of the picture gets no line.
        for (int row = 0; row < 4; ++row) {
            auto x = fingerBorder(row, finger);
            if (!x) continue;
            // Two points a row, half a gap above its keys and half a gap above the next row's. The
            // lower point is thus level with the upper one of the next row, and the line goes
            // sideways between the rows, following their stagger.
            points += number(*x) + "," + number(rowY(row) - gap / 2) + " " + number(*x) + "," +
                      number(rowY(row) + unit - gap / 2) + " ";
        }
        // The line after the left index finger is twice as thick: it also parts the two hands.
        out << "<polyline class=\"finger-line\" points=\"" << points << "\" fill=\"none\" stroke=\""
            << accentYellow << "\" stroke-width=\"" << (finger == Finger::leftIndex ? 4 : 2)
            << "\"/>\n";
    }
    // The finger names over the digit row, between the lines, as on the chart.
    double previous = keyX(0) - gap / 2;
    for (int f = static_cast<int>(Finger::leftLittle); f <= static_cast<int>(Finger::rightLittle);
         ++f) {
        auto finger = static_cast<Finger>(f);
        // Every finger but the last must have a border on the digit row, since the result is used
        // without a test; a changed layout has to keep that. The last finger has none and ends at
        // 13 units.
        double next = finger == Finger::rightLittle ? keyX(13) : *fingerBorder(0, finger);
        out << "<text x=\"" << number((previous + next) / 2) << "\" y=\"" << keyTop - 12
            << "\" fill=\"" << accentYellow << "\" font-size=\"12\" text-anchor=\"middle\">"
            << escaped(fingerName(finger)) << "</text>\n";
        previous = next;
    }
    // The same border as the thick line; the name of each hand is centred over its side.
    double middle = *fingerBorder(0, Finger::leftIndex);
    out << "<text x=\"" << number((keyX(0) + middle) / 2) << "\" y=\"" << keyTop - 36
        << "\" fill=\"" << accentYellow
        << "\" font-size=\"13\" letter-spacing=\"6\" text-anchor=\"middle\">LIJEVA RUKA</text>\n";
    out << "<text x=\"" << number((middle + keyX(13)) / 2) << "\" y=\"" << keyTop - 36
        << "\" fill=\"" << accentYellow
        << "\" font-size=\"13\" letter-spacing=\"6\" text-anchor=\"middle\">DESNA RUKA</text>\n";
}

// A picture of the legend, 24 pixels high.
std::string legendPicture(int width, const std::string& content) {
    // `content` is markup and goes in as it is; text in it must have been escaped before.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
           "\" height=\"24\">" + content + "</svg>";
}

// A patch of colour the size of a key, and what stands on it.
std::string swatch(std::string_view fill, const std::string& onIt = "") {
    return legendPicture(
        40, "<rect width=\"40\" height=\"24\" fill=\"" + std::string(fill) + "\"/>" + onIt);
}

// Placed for the 40 by 24 patch of swatch: x 20 is its middle. The letter is not escaped here.
std::string legendLetter(std::string_view letter, std::string_view colour) {
    return "<text x=\"20\" y=\"17\" fill=\"" + std::string(colour) +
           "\" font-size=\"14\" text-anchor=\"middle\">" + std::string(letter) + "</text>";
}

// Two cells for the table of the legend. The picture is markup and stays as it is, the meaning is
// text and is escaped.
std::string legendEntry(const std::string& picture, std::string_view meaning) {
    return "<td>" + picture + "</td><td>" + escaped(meaning) + "</td>";
}

void writeKeyboard(std::ostream& out, const JournalSummary& summary) {
    auto keys = croatianKeyboard();
    // Runs parallel to `keys`: the number keyTyping gives for a character is the place in both
    // lists.
    std::vector<KeyErrors> errors(keys.size());
    std::vector<std::string> elsewhere;
    for (const CharacterTotals& totals : summary.characters) {
        auto key = keyTyping(totals.character);
        // A character no key of this layout types cannot be coloured; it is named below the
        // picture instead, so that it is not lost.
        if (!key) {
            elsewhere.push_back(keyName(totals.character));
            continue;
        }
        // Several characters may belong to one key, so their counts are added up before a rate is
        // made of them.
        errors[*key].expected += totals.expected;
        errors[*key].missed += totals.missedOccurrences;
        // One upper bound among the parts makes the whole sum an upper bound.
        errors[*key].bound |= totals.missedOccurrencesBound;
    }
    // The highest miss rate of any key, which gets the darkest red however small it is. Colours
    // therefore compare the keys of one page, not two pages with each other: with 8 % as the
    // largest, a key at 2 % is at a quarter of the scale. Keys not yet due are left out, as they
    // have no rate.
    double largest = 0;
    for (const KeyErrors& e : errors)
        if (e.expected) largest = std::max(largest, static_cast<double>(e.missed) / e.expected);

    // Works out at 755 by 340: 13.75 units and five rows, with the margins.
    const double width = keyX(13.75) + 20, height = rowY(5) + 10;
    out << "<h2>" << escaped(tr("Errors per key")) << "</h2>\n";
    out << "<svg id=\"keyboard\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width
        << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << " " << height
        << "\" role=\"img\" aria-label=\"" << escaped(tr("Errors per key on the Croatian keyboard"))
        << "\">\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"" << screenBlue << "\"/>\n";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const KeyboardKey& k = keys[i];
        const KeyErrors& e = errors[i];
        double x = keyX(k.left), y = rowY(k.row), w = k.width * unit - gap, h = unit - gap;
        double rate = e.expected ? static_cast<double>(e.missed) / e.expected : 0;
        // A key never due is grey and not white, since white stands for a key without misses. When
        // no key has a miss `largest` is 0, and the test avoids dividing by it: the keys typed are
        // all white.
        std::string fill =
            e.expected ? heatColour(largest > 0 ? rate / largest : 0) : std::string(notTypedGrey);
        std::string key = k.label.empty() ? std::string(tr("space")) : std::string(k.label);
        // The function is called with its namespace because the local colour `fill` hides it.
        std::string title = !e.expected ? tasto::fill(tr("{1}: not typed"), {key})
                            : e.bound
                                ? tasto::fill(tr("{1}: at most {2} missed of {3} ({4} %)"),
                                              {key, std::to_string(e.missed),
                                               std::to_string(e.expected), number(rate * 100)})
                                : tasto::fill(tr("{1}: {2} missed of {3} ({4} %)"),
                                              {key, std::to_string(e.missed),
                                               std::to_string(e.expected), number(rate * 100)});
        out << "<g class=\"key\"><title>" << escaped(title) << "</title>";
        out << "<rect x=\"" << number(x) << "\" y=\"" << number(y) << "\" width=\"" << number(w)
            << "\" height=\"" << number(h) << "\" fill=\"" << fill << "\"/>";
        // SVG paints in the order of writing, so this strip covers the top 20 units of the patch
        // just painted and leaves 26 for the heat. The letter follows and lies on the strip.
        out << "<rect x=\"" << number(x) << "\" y=\"" << number(y) << "\" width=\"" << number(w)
            << "\" height=\"" << stripHeight << "\" fill=\"" << keyGreen << "\"/>";
        out << "<text x=\"" << number(x + w / 2) << "\" y=\"" << number(y + 15) << "\" fill=\""
            << (k.homeRow ? homeYellow : letterWhite)
            << "\" font-size=\"14\" font-weight=\"bold\" text-anchor=\"middle\">"
            << escaped(k.label) << "</text>";
        // Below 10 % one decimal is shown, as whole numbers would make small rates look alike: 3.4
        // % keeps its decimal, 25 % has none.
        if (e.expected)
            out << "<text x=\"" << number(x + w / 2) << "\" y=\"" << number(y + h - 8)
                << "\" fill=\"#000000\" font-size=\"11\" text-anchor=\"middle\">"
                << (e.bound ? "≤" : "") << number(rate * 100, rate < 0.1 ? "%.1f%%" : "%.0f%%")
                << "</text>";
        out << "</g>\n";
    }
    // After the keys, so that the lines lie on top of them.
    writeFingerLines(out);
    out << "</svg>\n";

    std::string heatScale;
    // Dividing by 11 makes the first of the twelve steps exactly 0 and the last exactly 1. The
    // colours come from the function that paints the keys, so legend and keys cannot drift apart.
    for (int i = 0; i < 12; ++i)
        heatScale += "<rect x=\"" + std::to_string(i * 10) +
                     "\" width=\"10\" height=\"24\" fill=\"" + heatColour(i / 11.0) + "\"/>";
    out << "<table class=\"legend\"><tr>"
        << legendEntry(swatch(keyGreen, legendLetter("Q", letterWhite)),
                       tr("a key, in the finger chart's colours"))
        << legendEntry(swatch(keyGreen, legendLetter("F", homeYellow)),
                       tr("the row where the fingers rest"))
        << legendEntry(
               swatch(screenBlue, "<line x1=\"20\" y1=\"0\" x2=\"20\" y2=\"24\" stroke=\"" +
                                      std::string(accentYellow) + "\" stroke-width=\"2\"/>"),
               tr("where one finger's keys end and the next finger's begin"))
        << "</tr><tr>" << legendEntry(swatch(notTypedGrey), tr("not typed")) << "<td>"
        << legendPicture(120, heatScale) << "</td><td colspan=\"3\">"
        << escaped(fill(tr("the share of the times the key was due that took more than it: 0 % "
                           "to {1} %"),
                        {number(largest * 100)}))
        << "</td></tr></table>\n";
    if (!elsewhere.empty()) {
        out << "<p>" << escaped(tr("Characters typed on no key of the layout:"));
        for (std::size_t i = 0; i < std::min(elsewhere.size(), pageListShown); ++i)
            out << " " << escaped(elsewhere[i]);
        if (elsewhere.size() > pageListShown)
            out << " "
                << escaped(fill(tr("and {1} more"),
                                {std::to_string(elsewhere.size() - pageListShown)}));
        out << "</p>\n";
    }
}

void writeSubstitutions(std::ostream& out, const JournalSummary& summary) {
    std::vector<Substitution> pairs = substitutions(summary);
    out << "<h2>" << escaped(tr("Keys typed instead")) << "</h2>\n";
    if (pairs.empty()) {
        out << "<p>" << escaped(tr("No wrong key yet.")) << "</p>\n";
        return;
    }
    out << "<table id=\"substitutions\"><tr><th>" << escaped(tr("expected")) << "</th><th>"
        << escaped(tr("typed")) << "</th><th class=\"n\">" << escaped(tr("times"))
        << "</th></tr>\n";
    // Cuts the end of the list. The sentence under the table calls the pairs left out the rarer
    // ones, which holds as long as substitutions gives the most frequent first.
    std::size_t shown = std::min(pairs.size(), pageListShown);
    for (std::size_t i = 0; i < shown; ++i)
        out << "<tr><td>" << escaped(keyName(pairs[i].expected)) << "</td><td>"
            << escaped(keyName(pairs[i].typed)) << "</td><td class=\"n\">" << pairs[i].count
            << "</td></tr>\n";
    out << "</table>\n";
    if (shown < pairs.size())
        out << "<p>"
            << escaped(fill(tr("{1} more, the rarer, are in the CSV of tasto stats --csv-keys."),
                            {std::to_string(pairs.size() - shown)}))
            << "</p>\n";
}

void writeWeakest(std::ostream& out, const JournalSummary& summary) {
    std::vector<CharacterTotals> weakest = weakestCharacters(summary, weakestCharactersShown);
    // Without a weak character the section is left out, heading and all.
    if (weakest.empty()) return;
    out << "<h2>" << escaped(tr("Weakest characters")) << "</h2>\n<table id=\"weakest\"><tr><th>"
        << escaped(tr("character")) << "</th>";
    for (std::string_view column :
         {trLater("due"), trLater("missed"), trLater("miss rate"), trLater("average time")})
        out << "<th class=\"n\">" << escaped(tr(column)) << "</th>";
    out << "</tr>\n";
    // A count that is an upper bound is marked at the rate made from it. A character without an
    // average time gets a dash, not 0 ms.
    for (const CharacterTotals& c : weakest)
        out << "<tr><td>" << escaped(keyName(c.character)) << "</td><td class=\"n\">" << c.expected
            << "</td><td class=\"n\">" << c.missedOccurrences << "</td><td class=\"n\">"
            << (c.missedOccurrencesBound ? "≤ " : "") << number(c.missRate() * 100)
            << " %</td><td class=\"n\">"
            << (c.averageMs() ? number(*c.averageMs(), "%.0f") + " ms" : std::string("—"))
            << "</td></tr>\n";
    out << "</table>\n";
}

void writeExercises(std::ostream& out, const JournalSummary& summary, Database& journal,
                    const ExerciseFilter& filter) {
    // Goes by the count of all exercises in the summary, not by the rates it kept, so the sentence
    // on the earlier ones gives their true number.
    bool all = summary.exercises <= pageExercisesShown;
    out << "<h2>"
        << (all ? escaped(tr("Every exercise"))
                : escaped(
                      fill(tr("The latest {1} exercises"), {std::to_string(pageExercisesShown)})))
        << "</h2>\n";
    if (!all)
        out << "<p>"
            << escaped(fill(tr("The {1} before them are in the CSV of tasto stats --csv."),
                            {std::to_string(summary.exercises - pageExercisesShown)}))
            << "</p>\n";
    out << "<table id=\"exercises\"><tr>";
    for (std::string_view column : {trLater("finished"), trLater("kind"), trLater("exercise")})
        out << "<th>" << escaped(tr(column)) << "</th>";
    for (std::string_view column :
         {trLater("keys"), trLater("errors"), trLater("seconds"), trLater("kpm"), trLater("wpm")})
        out << "<th class=\"n\">" << escaped(tr(column)) << "</th>";
    out << "<th>" << escaped(tr("rating")) << "</th></tr>\n";
    std::vector<int64_t> latest;
    // Never more than latestRates holds, or the loop would start before its beginning. The ids are
    // taken from its end, where the newest must stand: of 500 kept, the last 300.
    auto shown = std::min<std::size_t>(pageExercisesShown, summary.latestRates.size());
    for (auto rate = summary.latestRates.end() - static_cast<std::ptrdiff_t>(shown);
         rate != summary.latestRates.end(); ++rate)
        latest.push_back(rate->id);
    // Reads just the exercises named by these ids, so the work does not grow into writing a row
    // for the whole journal.
    forEachExerciseOf(journal, filter, latest, [&](const JournalExercise& e) {
        // Each text is made printable first, then cut, then escaped. Cutting before would count
        // columns that are not the ones shown, and escaping before could let the cut fall inside
        // an escape. Errors that were not recorded leave their cell empty.
        out << "<tr><td>" << escaped(leadingColumns(shownText(e.finishedLocal), 16)) << "</td><td>"
            << escaped(tr(kindName(e.kind).shown)) << "</td><td>"
            << escaped(cutToColumns(shownText(e.detail), pageTextColumns))
            << "</td><td class=\"n\">" << e.keys << "</td><td class=\"n\">"
            << (e.errors ? std::to_string(*e.errors) : std::string()) << "</td><td class=\"n\">"
            << e.durationSeconds << "</td><td class=\"n\">" << e.keysPerMinute
            << "</td><td class=\"n\">" << e.wordsPerMinute << "</td><td>"
            << escaped(cutToColumns(shownText(e.rating.value_or("")), pageTextColumns))
            << "</td></tr>\n";
    });
    out << "</table>\n";
}

// One table for both lists of pairs; `figure` turns a pair into the text of the third column, and
// `figureName` heads it. The order of the rows is that of `pairs`.
void writePairTable(std::ostream& out, std::string_view id, std::string_view figureName,
                    const std::vector<PairTotals>& pairs,
                    std::string (*figure)(const PairTotals&)) {
    out << "<table id=\"" << id << "\"><tr><th>" << escaped(tr("before")) << "</th><th>"
        << escaped(tr("due")) << "</th><th class=\"n\">" << escaped(figureName)
        << "</th><th class=\"n\">" << escaped(tr("times due")) << "</th></tr>\n";
    for (const PairTotals& pair : pairs)
        out << "<tr><td>" << escaped(keyName(pair.before)) << "</td><td>"
            << escaped(keyName(pair.due)) << "</td><td class=\"n\">" << escaped(figure(pair))
            << "</td><td class=\"n\">" << pair.expected << "</td></tr>\n";
    out << "</table>\n";
}

void writePairs(std::ostream& out, const JournalSummary& summary) {
    // A journal without any pairs gets no section; one whose pairs were all due too seldom gets
    // the heading and a sentence, further down.
    if (summary.pairs.empty()) return;
    constexpr std::size_t shown = 2 * pairsShown;
    std::vector<PairTotals> slowest = slowestPairs(summary.pairs, shown);
    std::vector<PairTotals> missed = mostMissedPairs(summary.pairs, shown);
    out << "<h2>"
        << escaped(fill(tr("Pairs of characters due {1} times or more"),
                        {std::to_string(pairDueAtLeast)}))
        << "</h2>\n";
    if (slowest.empty() && missed.empty()) {
        out << "<p>" << escaped(tr("None was due as often yet.")) << "</p>\n";
        return;
    }
    out << "<h3>" << escaped(tr("slowest")) << "</h3>\n";
    // Takes the average without a test, so slowestPairs must give only pairs that have one.
    writePairTable(out, "slowest-pairs", tr("average time"), slowest, [](const PairTotals& pair) {
        return number(*pair.averageMs(), "%.0f") + " ms";
    });
    out << "<h3>" << escaped(tr("most missed")) << "</h3>\n";
    writePairTable(out, "most-missed-pairs", tr("missed"), missed,
                   [](const PairTotals& pair) { return number(pair.missShare() * 100) + " %"; });
}

// Ends the page: its last paragraph is what to type into the own letters drill.
void writeAdvice(std::ostream& out, const PracticeAdvice& advice) {
    out << "<h2>" << escaped(tr("What to practise next")) << "</h2>\n";
    // Nothing weak at all: this one sentence is the whole section.
    if (advice.empty()) {
        out << "<p id=\"practise-next\">" << escaped(tr("No character stands out as weak."))
            << "</p>\n";
        return;
    }
    if (!advice.texts.empty()) {
        out << "<table id=\"advised-texts\"><tr><th>" << escaped(tr("texts (menu C)"))
            << "</th></tr>\n";
        for (const TextAdvice& text : advice.texts)
            out << "<tr><td>"
                << escaped(fill(tr("{1} holds {2} of them, {3} % of its characters"),
                                {text.name, std::to_string(text.held), number(text.share * 100)}))
                << "</td></tr>\n";
        out << "</table>\n";
    }
    // The blank has a paragraph of its own, as it is not something to pick out among letters. The
    // wording depends on whether letters are weak besides it.
    if (advice.blankWeak)
        out << "<p id=\"space-bar\">" << escaped(tr("the space bar")) << ": "
            << escaped(advice.letterCount ? tr("weak too; every text practises it")
                                          : tr("weak; every text practises it"))
            << "</p>\n";
    // With no weak letters there is nothing to type into the drill, and the paragraph is left out.
    // The letters are shown uncut, since they are there to be typed as they stand.
    if (advice.letterCount)
        out << "<p id=\"practise-next\">" << escaped(tr("own letters (menu O):")) << " <kbd>"
            << escaped(advice.ownLetters) << "</kbd></p>\n";
}

}  // namespace

void writeHtmlReport(std::ostream& out, const ReportHeading& heading, const JournalSummary& summary,
                     Database& journal, const ExerciseFilter& filter) {
    const std::string title(tr("TASTO journal"));
    // Written to the rules of XML as well as HTML: empty elements are closed and attributes
    // quoted, and sections added to the page should keep to that. The page declares UTF-8, so the
    // stream must pass the bytes on unchanged.
    out << "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\""
        << (languageInUse() == Language::croatian ? "hr" : "en")
        << "\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" << escaped(title)
        << "</title>\n<style>" << style << "</style>\n</head>\n<body>\n";
    out << "<h1>" << escaped(title) << "</h1>\n<p>" << escaped(heading.journalPath) << "</p>\n";
    if (!heading.narrowedTo.empty()) out << "<p>" << escaped(heading.narrowedTo) << "</p>\n";
    // Ten columns of the local time are its date, YYYY-MM-DD.
    out << "<p>"
        << escaped(fill(tr("{1}, {2} of practice, since {3} (the latest on {4})."),
                        {counted(summary.exercises, "{1} exercise", "{1} exercises"),
                         practiceTotal(summary), leadingColumns(shownText(summary.firstLocal), 10),
                         leadingColumns(shownText(summary.lastLocal), 10)}))
        << "</p>\n";
    // The order of these calls is the order on the page, as each writes to the stream at once.
    // Only writeExercises goes back to the journal and needs the filter; it must be the one the
    // summary was made with, or ids and rows would not match.
    writeRateChart(out, summary);
    writeAccuracyChart(out, summary);
    writePracticeDays(out, summary, heading.today);
    writeRecentDays(out, summary, heading.today);
    writeKeyboard(out, summary);
    writeSubstitutions(out, summary);
    writeWeakest(out, summary);
    writePairs(out, summary);
    writeExercises(out, summary, journal, filter);
    writeAdvice(out, practiceAdvice(summary, heading.preparedTexts));
    out << "</body>\n</html>\n";
}

}  // namespace tasto

namespace tasto {

namespace {

// The keys per minute of a learner's latest exercises as a line, from zero to the highest.
std::string rateLine(const std::vector<int64_t>& rates) {
    const double width = 120, height = 24;
    // At least 1, so that rates which are all zero do not divide by zero.
    int64_t highest = 1;
    for (int64_t rate : rates) highest = std::max(highest, rate);
    std::string points;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        // A single rate stands in the middle, as there is no distance to the last one to divide
        // by.
        double x = rates.size() == 1
                       ? width / 2
                       : width * static_cast<double>(i) / static_cast<double>(rates.size() - 1);
        // Two units stay free above and below for the width of the line: zero is at y 22, the
        // highest at y 2. The rates 100, 200 and 150 give the points 0,12 60,2 and 120,7. The
        // scale is the learner's own, so the lines of two learners compare in shape, not in
        // height.
        double y = height - 2 -
                   (height - 4) * static_cast<double>(rates[i]) / static_cast<double>(highest);
        points += (points.empty() ? "" : " ") + number(x) + "," + number(y);
    }
    return "<svg class=\"rates\" xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" "
           "height=\"24\" role=\"img\" aria-label=\"" +
           escaped(tr("keys per minute of the latest exercises")) + "\"><polyline points=\"" +
           points + "\" fill=\"none\" stroke=\"#0000aa\" stroke-width=\"1.5\"/></svg>";
}

}  // namespace

// Works from finished lines, one for a learner, in the order given; it opens no journal itself.
void writeClassPage(std::ostream& out, const ClassHeading& heading,
                    const std::vector<LearnerLine>& learners) {
    std::string title = counted(static_cast<int64_t>(learners.size()), "Class report, {1} journal",
                                "Class report, {1} journals");
    out << "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\""
        << (languageInUse() == Language::croatian ? "hr" : "en")
        << "\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" << escaped(title)
        << "</title>\n<style>" << style << "</style>\n</head>\n<body>\n";
    out << "<h1>" << escaped(title) << "</h1>\n";
    if (!heading.narrowedTo.empty()) out << "<p>" << escaped(heading.narrowedTo) << "</p>\n";
    out << "<table id=\"class\"><tr><th>" << escaped(tr("learner")) << "</th>";
    for (std::string_view column : {trLater("exercises"), trLater("time"), trLater("latest"),
                                    trLater("best"), trLater("right"), trLater("trend")})
        out << "<th class=\"n\">" << escaped(tr(column)) << "</th>";
    out << "<th>" << escaped(tr("weakest")) << "</th><th>" << escaped(tr("lately"))
        << "</th></tr>\n";
    for (const LearnerLine& learner : learners) {
        out << "<tr><td>" << escaped(learner.name) << "</td>";
        // A learner with a note has the note in place of figures. It spans 8 columns, the six
        // numbers, the weakest and the line of rates, so a column added to the header must be
        // counted here too.
        if (!learner.note.empty()) {
            out << "<td colspan=\"8\">" << escaped(learner.note) << "</td></tr>\n";
            continue;
        }
        // Accuracy and trend may be missing and show a dash then, to be told from a real 0. The
        // trend carries its sign, so a gain of 4 reads +4.
        out << "<td class=\"n\">" << learner.exercises << "</td><td class=\"n\">"
            << escaped(practiceTime(learner.seconds)) << "</td><td class=\"n\">"
            << learner.latestRate << "</td><td class=\"n\">" << learner.bestRate
            << "</td><td class=\"n\">"
            << (learner.accuracy ? number(*learner.accuracy) + " %" : "—")
            << "</td><td class=\"n\">" << (learner.trend ? number(*learner.trend, "%+.0f") : "—")
            << "</td><td><kbd>" << escaped(learner.weakest) << "</kbd></td><td>"
            << rateLine(learner.latestRates) << "</td></tr>\n";
    }
    out << "</table>\n<p>" << escaped(classColumnsExplained()) << "</p>\n</body>\n</html>\n";
}

}  // namespace tasto
