#include "platform/terminfo_search.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace tasto {

namespace {

// An entry is a few kilobytes; anything far larger is no entry.
constexpr std::size_t largestEntry = 1 << 16;

const char* const systemDirectories[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo",
                                         "/usr/lib/terminfo"};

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
