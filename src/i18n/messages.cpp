/*
 * Chooses the language of messages and looks up their wording. One variable holds the language in
 * use; tr and trPlural read it on each call and turn to the Croatian catalogue only when it is
 * needed, falling back to the English they were given. The usual path for a count is counted,
 * which picks the plural form through trPlural and then puts the number in with fill.
 */
#include "i18n/messages.h"

#include <cstdlib>

#include "i18n/po_catalogue.h"

namespace tasto {

// The Croatian catalogue, po/hr.po as the build found it.
extern const std::string_view croatianCatalogueText;

namespace {

Language inUse = Language::english;

// Parsed on the first Croatian lookup and kept until the program ends, so the views that tr and
// trPlural return into it stay valid.
const PoCatalogue& croatianCatalogue() {
    static const PoCatalogue catalogue = PoCatalogue::parse(croatianCatalogueText);
    return catalogue;
}

}  // namespace

// Croatian as po/hr.po's header names it: one, few (2-4) and many, by the last digits.
std::size_t pluralForm(Language language, int64_t count) {
    // The sign is dropped in unsigned arithmetic, since negating the lowest int64_t would
    // overflow.
    uint64_t n = count < 0 ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count);
    if (language == Language::english) return n == 1 ? 0 : 1;
    // By the last digits, 21 takes form 0 and 22 form 1, while 11 and 12 fall through to form 2.
    if (n % 10 == 1 && n % 100 != 11) return 0;
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20)) return 1;
    return 2;
}

Language languageOfLocale(std::string_view lcAll, std::string_view lcMessages,
                          std::string_view lang) {
    for (std::string_view name : {lcAll, lcMessages, lang}) {
        // The first name that is not empty decides, even when it is not Croatian: LC_ALL=C with
        // LANG=hr_HR gives English.
        if (name.empty()) continue;
        bool croatian = name.starts_with("hr") &&
                        (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
        return croatian ? Language::croatian : Language::english;
    }
    return Language::english;
}

Language languageOfEnvironment() {
    auto variable = [](const char* name) {
        // getenv returns null for an unset variable, from which a string_view must not be built.
        const char* value = std::getenv(name);
        return std::string_view(value ? value : "");
    };
    return languageOfLocale(variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG"));
}

Language languageNamed(std::string_view code) {
    return languageOfLocale(code, {}, {});
}

void useLanguage(Language language) {
    inUse = language;
}

Language languageInUse() {
    return inUse;
}

std::string_view tr(std::string_view english) {
    if (inUse == Language::english) return english;
    const std::string* translated = croatianCatalogue().find(english);
    return translated ? std::string_view(*translated) : english;
}

std::string_view trPlural(std::string_view englishOne, std::string_view englishMany,
                          int64_t count) {
    if (inUse == Language::croatian) {
        const std::string* translated =
            croatianCatalogue().findPlural(englishOne, pluralForm(inUse, count));
        if (translated) return *translated;
    }
    // The fallback counts by English rules: 21 is form 0 in Croatian but takes the English plural
    // here.
    return pluralForm(Language::english, count) == 0 ? englishOne : englishMany;
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        std::size_t close = pattern.find('}', i);
        // A place is one digit between braces that has a value; anything else, such as {3} with
        // two values, is copied as it stands.
        if (pattern[i] == '{' && close == i + 2 && pattern[i + 1] >= '1' &&
            static_cast<std::size_t>(pattern[i + 1] - '1') < values.size()) {
            text += values.begin()[pattern[i + 1] - '1'];
            i = close;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::string counted(int64_t count, std::string_view englishOne, std::string_view englishMany) {
    return fill(trPlural(englishOne, englishMany, count), {std::to_string(count)});
}

}  // namespace tasto
