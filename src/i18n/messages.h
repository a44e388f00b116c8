#pragma once

// The language of the program's messages outside the screens: the help, the journal's
// report and page, and the one-line notes on standard error. The screens are Croatian in
// every language. Messages are written in English in the code, which is also their id in
// the translators' catalogues (po/*.po, built into the program).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tasto {

enum class Language { english, croatian };

// The language the locale variables ask for: the first of LC_ALL, LC_MESSAGES and LANG that
// is set and not empty, as the C library reads them; Croatian for a Croatian name (hr,
// hr_HR.UTF-8, hr_BA, …) whether or not that locale is generated here, English otherwise.
Language languageOfLocale(std::string_view lcAll, std::string_view lcMessages,
                          std::string_view lang);
// The same, read from the environment.
Language languageOfEnvironment();
// A language by its code ("hr", "en"), as the page names it; English for any other.
Language languageNamed(std::string_view code);

// The language of every message from here on; English until this is called.
void useLanguage(Language language);
Language languageInUse();

// A message in the language in use: its translation, or the English where there is none.
std::string_view tr(std::string_view english);
// A message with a count in it, in the plural form the count takes in the language in use.
std::string_view trPlural(std::string_view englishOne, std::string_view englishMany, int64_t count);
// Marks a message for the catalogue where it is not yet shown (in a table of texts);
// tr() translates it where it is.
constexpr std::string_view trLater(std::string_view english) {
    return english;
}

// Which of a language's plural forms a count takes, in the order of its catalogue.
std::size_t pluralForm(Language language, int64_t count);

// A message with its places {1}, {2}, … filled in, so that a translation may order them
// as its language needs.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);
// A count in its plural form: counted(3, "{1} exercise", "{1} exercises") is "3 exercises".
std::string counted(int64_t count, std::string_view englishOne, std::string_view englishMany);

}  // namespace tasto
