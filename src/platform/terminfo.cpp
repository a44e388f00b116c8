#include "platform/terminfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace tasto {

namespace {

constexpr int legacyMagic = 0432;
constexpr int wideNumbersMagic = 01036;
// Places in the boolean and string sections, fixed by the terminfo format.
constexpr std::size_t backColourEraseIndex = 28;
constexpr std::size_t cursorAddressIndex = 10;
// An entry is a few kilobytes; anything far larger is no entry.
constexpr std::size_t largestEntry = 1 << 16;

const char* const systemDirectories[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo",
                                         "/usr/lib/terminfo"};

int shortAt(std::string_view bytes, std::size_t at) {
    auto low = static_cast<unsigned char>(bytes[at]);
    auto high = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
}

// Read with the system's calls rather than a file stream, whose locale would be set up at
// every start only for this.
std::optional<std::string> readWhole(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || bytes.size() + static_cast<std::size_t>(got) > largestEntry) {
            ::close(fd);
            if (got == 0) return bytes;
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

// The directories in the order they are searched; an empty one in TERMINFO_DIRS stands
// for the system's.
std::vector<std::string> searchedDirectories() {
    std::vector<std::string> directories;
    if (const char* own = std::getenv("TERMINFO"); own && *own) directories.emplace_back(own);
    if (const char* home = std::getenv("HOME"); home && *home)
        directories.push_back(std::string(home) + "/.terminfo");
    if (const char* list = std::getenv("TERMINFO_DIRS"); list && *list) {
        std::string_view rest = list;
        for (;;) {
            std::size_t colon = rest.find(':');
            std::string_view directory = rest.substr(0, colon);
            if (directory.empty())
                directories.insert(directories.end(), std::begin(systemDirectories),
                                   std::end(systemDirectories));
            else
                directories.emplace_back(directory);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    directories.insert(directories.end(), std::begin(systemDirectories),
                       std::end(systemDirectories));
    return directories;
}

}  // namespace

std::optional<TerminfoEntry> parseTerminfo(std::string_view bytes) {
    constexpr std::size_t headerSize = 12;
    if (bytes.size() < headerSize) return std::nullopt;
    int magic = shortAt(bytes, 0);
    if (magic != legacyMagic && magic != wideNumbersMagic) return std::nullopt;
    int namesSize = shortAt(bytes, 2), booleanCount = shortAt(bytes, 4);
    int numberCount = shortAt(bytes, 6), stringCount = shortAt(bytes, 8);
    int tableSize = shortAt(bytes, 10);
    if (namesSize < 0 || booleanCount < 0 || numberCount < 0 || stringCount < 0 || tableSize < 0)
        return std::nullopt;
    std::size_t booleans = headerSize + static_cast<std::size_t>(namesSize);
    std::size_t numbers = booleans + static_cast<std::size_t>(booleanCount);
    numbers += numbers % 2;  // numbers start on an even byte
    std::size_t numberSize = magic == wideNumbersMagic ? 4 : 2;
    std::size_t offsets = numbers + static_cast<std::size_t>(numberCount) * numberSize;
    std::size_t table = offsets + static_cast<std::size_t>(stringCount) * 2;
    std::size_t end = table + static_cast<std::size_t>(tableSize);
    if (end > bytes.size()) return std::nullopt;

    TerminfoEntry entry;
    if (backColourEraseIndex < static_cast<std::size_t>(booleanCount))
        entry.erasesInColour = bytes[booleans + backColourEraseIndex] == 1;
    if (cursorAddressIndex < static_cast<std::size_t>(stringCount)) {
        // Negative offsets stand for an absent or cancelled capability.
        int offset = shortAt(bytes, offsets + cursorAddressIndex * 2);
        if (offset >= 0 && offset < tableSize) {
            std::string_view strings = bytes.substr(table, static_cast<std::size_t>(tableSize));
            std::string_view rest = strings.substr(static_cast<std::size_t>(offset));
            std::size_t length = rest.find('\0');
            if (length != std::string_view::npos)
                entry.cursorAddress = std::string(rest.substr(0, length));
        }
    }
    return entry;
}

std::optional<TerminfoEntry> findTerminfo(std::string_view name) {
    // A name is one file's name: no way into other directories.
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
        return std::nullopt;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
    for (const std::string& directory : searchedDirectories()) {
        // One letter as the subdirectory, or its code in hexadecimal where names ignore case.
        for (const std::string& subdirectory : {std::string(1, name[0]), std::string(hex)}) {
            if (auto bytes = readWhole(directory + '/' + subdirectory + '/' + std::string(name)))
                if (auto entry = parseTerminfo(*bytes)) return entry;
        }
    }
    return std::nullopt;
}

}  // namespace tasto
