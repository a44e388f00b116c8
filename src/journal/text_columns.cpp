/*
 * Pads, aligns, formats and wraps text by the columns it takes on a terminal, not by its bytes,
 * which differ beyond ASCII. The functions share no state.
 */
#include "journal/text_columns.h"

#include <cstdio>
#include <sstream>

#include "journal/shown_text.h"

namespace tasto {

std::string padded(std::string text, std::size_t columns) {
    std::size_t have = columnsOf(text);
    if (have < columns) text.append(columns - have, ' ');
    return text;
}

std::string rightAligned(const std::string& text, std::size_t columns) {
    std::size_t have = columnsOf(text);
    // The test keeps the unsigned difference from wrapping round.
    return (have < columns ? std::string(columns - have, ' ') : std::string()) + text;
}

std::string formatted(const char* format, double value) {
    // Longer output is cut to 63 characters.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string fittedCount(double value, std::size_t width) {
    std::string text = formatted("%.0f", value);
    if (text.size() <= width) return text;
    // With a width of 6, 999999 stays and 1234567 becomes ">99999". The width must be at least 1.
    return ">" + std::string(width - 1, '9');
}

std::string wrapped(const std::string& text, std::size_t width, std::size_t indent) {
    std::string lines, line;
    std::istringstream words(text);
    // The width must be larger than the indent, or this wraps round.
    std::size_t room = width - indent;
    // Reading by words turns any run of blanks or line ends into a single blank.
    for (std::string word; words >> word;) {
        if (!line.empty() && columnsOf(line) + 1 + columnsOf(word) > room) {
            lines += std::string(indent, ' ') + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + cutToColumns(word, room);
    }
    if (!line.empty()) lines += std::string(indent, ' ') + line + "\n";
    return lines;
}

}  // namespace tasto
