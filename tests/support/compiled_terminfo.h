#pragma once
// Terminfo entries in the compiled form, written for the tests of the parser and the search.

#include <string>
#include <vector>

namespace tasto::test {

// A compiled entry in the legacy form with the given booleans and strings.
inline std::string compiledEntry(const std::vector<char>& booleans,
                                 const std::vector<std::string>& strings) {
    std::string names = "test|a terminal for the tests";
    names += '\0';
    std::string table;
    std::vector<int> offsets;
    for (const std::string& s : strings) {
        if (s.empty()) {
            offsets.push_back(-1);
            continue;
        }
        offsets.push_back(static_cast<int>(table.size()));
        table += s;
        table += '\0';
    }
    std::string bytes;
    auto shortValue = [&](int value) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>((value >> 8) & 0xFF);
    };
    for (int value : {0432, static_cast<int>(names.size()), static_cast<int>(booleans.size()), 1,
                      static_cast<int>(strings.size()), static_cast<int>(table.size())})
        shortValue(value);
    bytes += names;
    bytes.append(booleans.begin(), booleans.end());
    if (bytes.size() % 2) bytes += '\0';
    shortValue(80);  // cols
    for (int offset : offsets) shortValue(offset);
    return bytes + table;
}

inline std::vector<std::string> withCursorAddress(const std::string& cup) {
    std::vector<std::string> strings(11);
    strings[10] = cup;
    return strings;
}

}  // namespace tasto::test
