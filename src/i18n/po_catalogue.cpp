#include "i18n/po_catalogue.h"

#include <cstddef>
#include <optional>

namespace tasto {

namespace {

// One line of the file without its line end, and the rest after it.
std::string_view nextLine(std::string_view& rest) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::string_view trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The text of a quoted string with its C escapes undone; nothing for a line that is not one.
std::optional<std::string> quoted(std::string_view text) {
    text = trimmed(text);
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            value += text[i];
            continue;
        }
        switch (char escaped = text[++i]) {
            case 'n':
                value += '\n';
                break;
            case 't':
                value += '\t';
                break;
            case 'r':
                value += '\r';
                break;
            default:
                value += escaped;
                break;  // \" \\ and the rest stand for themselves
        }
    }
    return value;
}

// An entry as it is being read: its keyword lines and the strings that continue them.
struct Entry {
    bool fuzzy = false;
    bool hasContext = false;
    std::optional<std::string> id;
    std::optional<std::string> pluralId;
    std::vector<std::string> texts;
    std::string* continued = nullptr;  // the string a following "..." line adds to

    bool translated() const {
        if (!id || id->empty() || fuzzy || hasContext || texts.empty()) return false;
        for (const std::string& text : texts)
            if (text.empty()) return false;
        return true;
    }
};

}  // namespace

PoCatalogue PoCatalogue::parse(std::string_view poText) {
    PoCatalogue catalogue;
    Entry entry;
    auto finish = [&] {
        if (entry.translated()) catalogue.entries_.insert_or_assign(*entry.id, entry.texts);
        entry = Entry{};
    };
    std::string_view rest = poText;
    while (!rest.empty()) {
        std::string_view line = trimmed(nextLine(rest));
        if (line.empty()) continue;
        if (line.starts_with("#,")) {
            if (entry.id) finish();
            entry.fuzzy = entry.fuzzy || line.find("fuzzy") != std::string_view::npos;
            continue;
        }
        if (line.starts_with("#")) continue;
        if (line.starts_with("\"")) {
            if (auto more = quoted(line); more && entry.continued) *entry.continued += *more;
            continue;
        }
        std::size_t space = line.find_first_of(" \t");
        std::string_view keyword = line.substr(0, space);
        std::optional<std::string> value =
            space == std::string_view::npos ? std::nullopt : quoted(line.substr(space));
        if (!value) continue;  // not a line of an entry: left alone, as a reader of .po should
        // A message id after a message's texts begins the next entry, also where the
        // entry before it lacked its own id.
        if (keyword == "msgctxt" || (keyword == "msgid" && (entry.id || !entry.texts.empty())))
            finish();
        if (keyword == "msgctxt") {
            entry.hasContext = true;  // no message of this program has a context
            entry.continued = nullptr;
        } else if (keyword == "msgid") {
            entry.id = std::move(*value);
            entry.continued = &*entry.id;
        } else if (keyword == "msgid_plural") {
            entry.pluralId = std::move(*value);
            entry.continued = &*entry.pluralId;
        } else if (keyword == "msgstr" || keyword.starts_with("msgstr[")) {
            entry.texts.push_back(std::move(*value));
            entry.continued = &entry.texts.back();
        }
    }
    finish();
    return catalogue;
}

const std::string* PoCatalogue::find(std::string_view english) const {
    auto found = entries_.find(english);
    return found == entries_.end() ? nullptr : &found->second.front();
}

const std::string* PoCatalogue::findPlural(std::string_view englishOne, std::size_t form) const {
    auto found = entries_.find(englishOne);
    if (found == entries_.end() || form >= found->second.size()) return nullptr;
    return &found->second[form];
}

}  // namespace tasto
