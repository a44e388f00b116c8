#pragma once
// Text laid out in the columns of a terminal, for the reports of `tasto stats`: the text
// is what shownText made, counted in the columns it takes.

#include <cstddef>
#include <string>

namespace tasto {

// The text with blanks after it, or before it, up to `columns`; one as wide or wider is
// left as it is.
std::string padded(std::string text, std::size_t columns);
std::string rightAligned(const std::string& text, std::size_t columns);

// A number put by a printf format.
std::string formatted(const char* format, double value);

// A count, rounded to a whole, in at most `width` columns: one too large shows as the
// largest that fits, after a ">".
std::string fittedCount(double value, std::size_t width);

// The words in lines of at most `width` columns, each after `indent` blanks and ended by a
// line end; a word wider than a line is cut.
std::string wrapped(const std::string& text, std::size_t width, std::size_t indent);

}  // namespace tasto
