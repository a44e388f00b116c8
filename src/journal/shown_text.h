#pragma once
// Text of a journal made fit to show. A journal may be crafted or come from elsewhere, so
// what its fields hold must never reach a terminal as a command, nor make a page that is
// not well-formed: what is not a printable character becomes U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace tasto {

// Whether a character is shown as itself: not a control code (C0, DEL or C1), a surrogate,
// a noncharacter or past Unicode, and one a terminal can draw.
bool printableCharacter(char32_t c);

// Columns a printable character takes on a terminal: 1, 2 for a wide one (CJK), 0 for a
// combining mark.
std::size_t columnsOf(char32_t c);

enum class LineBreaks { replaced, kept };

// Valid UTF-8 of printable characters: invalid bytes, a surrogate's bytes and every
// character that is not printable are each replaced by U+FFFD. Tab, CR and LF stay where
// the output can hold them (a quoted CSV field, a page).
std::string shownText(std::string_view text, LineBreaks lineBreaks = LineBreaks::replaced);

// Columns of text that shownText made.
std::size_t columnsOf(std::string_view shown);

// The first `columns` columns of text that shownText made, cut between characters.
std::string leadingColumns(std::string_view shown, std::size_t columns);

// At most `columns` columns of text that shownText made, cut between characters, with "…"
// at the end where something was cut.
std::string cutToColumns(std::string_view shown, std::size_t columns);

}  // namespace tasto
