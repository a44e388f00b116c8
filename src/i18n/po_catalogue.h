#pragma once

// A translator's catalogue in the gettext .po form, read by the program itself, so that no
// locale needs to be generated on the machine and the browser edition reads the same file.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tasto {

class PoCatalogue {
public:
    // Reads the entries of a .po file. The header (the empty message id), fuzzy entries
    // and entries left untranslated are not taken, so their English shows, as gettext does.
    static PoCatalogue parse(std::string_view poText);

    // The translation of a message, or nullptr where the catalogue has none.
    const std::string* find(std::string_view english) const;
    // The translation of a message with plural forms in the form given, or nullptr.
    const std::string* findPlural(std::string_view englishOne, std::size_t form) const;

    std::size_t size() const { return entries_.size(); }

private:
    // Keyed by the message id (the singular id of a plural message); one text, or one per
    // plural form.
    std::map<std::string, std::vector<std::string>, std::less<>> entries_;
};

}  // namespace tasto
