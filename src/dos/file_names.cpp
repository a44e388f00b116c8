#include "dos/file_names.h"

#include <optional>
#include <vector>

#include "dos/cp852.h"

namespace tasto {

namespace {

// The small letter of a capital, else the character itself. Latin-1 puts its capitals
// 32 below their small letters; Latin Extended-A pairs them side by side, the capital
// first, on even codes in some runs and on odd codes in others.
char32_t smallLetter(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if ((c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c + (c & 1);
    if (c == 0x178) return 0xFF;
    return c;
}

// The next character of the name with case folded away; a byte of no UTF-8 character
// comes as itself, above every character so that it never meets one.
char32_t nextFolded(std::string_view& name) {
    if (std::optional<Utf8Char> next = decodeUtf8(name)) {
        name.remove_prefix(next->length);
        return smallLetter(next->value);
    }
    char32_t stray = 0x110000 + static_cast<unsigned char>(name.front());
    name.remove_prefix(1);
    return stray;
}

}  // namespace

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    while (!a.empty() && !b.empty())
        if (nextFolded(a) != nextFolded(b)) return false;
    return a.empty() && b.empty();
}

namespace {

// Where the search looks, in order: the name itself, then the name in each directory.
std::vector<std::string> placesOf(const std::string& name, std::string_view directories) {
    std::vector<std::string> places{name};
    while (!directories.empty()) {
        std::size_t colon = directories.find(':');
        std::string directory(directories.substr(0, colon));
        directories = colon == std::string_view::npos ? "" : directories.substr(colon + 1);
        if (directory.empty()) continue;
        if (directory.back() != '/') directory += '/';
        places.push_back(directory + name);
    }
    return places;
}

// The file beside the place whose name is the place's own but for case, the first by its
// bytes when several are; empty when none is.
std::string matchIgnoringCase(FileServices& files, const std::string& place) {
    std::size_t slash = place.find_last_of('/');
    std::string directory = slash == std::string::npos ? "" : place.substr(0, slash + 1);
    std::string_view name = std::string_view(place).substr(directory.size());
    std::string found;
    for (const std::string& entry : files.namesIn(directory)) {
        if (!sameNameIgnoringCase(entry, name)) continue;
        std::string candidate = directory + entry;
        if ((found.empty() || candidate < found) && files.isFile(candidate))
            found = std::move(candidate);
    }
    return found;
}

}  // namespace

std::string searchPath(FileServices& files, const std::string& name, std::string_view directories) {
    if (name.empty()) return "";
    const std::vector<std::string> places = placesOf(name, directories);
    for (const std::string& place : places)
        if (files.isFile(place)) return place;
    // A name typed the DOS way, in capitals, still finds its file, but only where no place
    // has a file of exactly that name.
    for (const std::string& place : places)
        if (std::string found = matchIgnoringCase(files, place); !found.empty()) return found;
    return "";
}

}  // namespace tasto
