#pragma once
// Local days as the journal writes them (YYYY-MM-DD), counted on the civil calendar, so
// that the report can tell how far apart two days are and which day comes before another.

#include <cstdint>
#include <string>
#include <string_view>

namespace tasto {

// Days since 1970-01-01. What is not a digit reads as 0, so that an odd row cannot stop
// the report.
int64_t dayNumber(std::string_view date);

// Months since the year 0.
int64_t monthNumber(std::string_view date);

// The YYYY-MM-DD of a day number: dayNumber(dateOfDay(n)) == n.
std::string dateOfDay(int64_t number);

}  // namespace tasto
