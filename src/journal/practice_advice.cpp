#include "journal/practice_advice.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "dos/character_classes.h"

namespace tasto {

namespace {

// The prepared texts are ta001.txt and on; nothing else in their directory is one.
bool isPreparedTextName(const std::string& name) {
    constexpr std::string_view prefix = "ta", suffix = ".txt";
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return false;
    return std::all_of(name.begin() + prefix.size(), name.end() - suffix.size(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> preparedTextNames(const std::string& directory) {
    std::vector<std::string> names;
    DIR* listing = directory.empty() ? nullptr : ::opendir(directory.c_str());
    if (!listing) return names;
    while (const dirent* entry = ::readdir(listing))
        if (isPreparedTextName(entry->d_name)) names.emplace_back(entry->d_name);
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

// A regular file's bytes, at most `limit` of them and no more than its size said when it
// was opened; nothing for anything else, which is never waited on. Room is made for the
// size alone: a text is a few kilobytes, and there are a hundred and more of them.
std::string regularFileBytes(const std::string& path, std::size_t limit) {
    int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return {};
    std::string bytes;
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        limit = std::min(limit, static_cast<std::size_t>(info.st_size));
        bytes.resize(limit);
        std::size_t have = 0;
        while (have < limit) {
            ssize_t got = ::read(descriptor, bytes.data() + have, limit - have);
            if (got <= 0) break;
            have += static_cast<std::size_t>(got);
        }
        bytes.resize(have);
    }
    ::close(descriptor);
    return bytes;
}

// Far above any practice text the text practice takes.
constexpr std::size_t textBytesRead = 1 << 20;

std::optional<TextAdvice> adviceOf(const std::string& name, const std::string& bytes,
                                   const CharSet& advised) {
    std::array<int64_t, 256> counts{};
    for (char byte : bytes) ++counts[static_cast<uint8_t>(byte)];
    int64_t practised = 0, ofAdvised = 0;
    std::size_t held = 0;
    for (int code = 0; code < 256; ++code) {
        auto c = static_cast<uint8_t>(code);
        if (!inAnyCharacterClass(c) && c != ' ') continue;
        practised += counts[c];
        if (!advised.contains(c) || counts[c] == 0) continue;
        ofAdvised += counts[c];
        ++held;
    }
    if (held == 0) return std::nullopt;
    return TextAdvice{name, held, static_cast<double>(ofAdvised) / static_cast<double>(practised)};
}

std::vector<TextAdvice> textsHolding(const CharSet& advised, const std::string& directory) {
    std::vector<TextAdvice> texts;
    for (const std::string& name : preparedTextNames(directory))
        if (auto advice =
                adviceOf(name, regularFileBytes(directory + "/" + name, textBytesRead), advised))
            texts.push_back(*advice);
    std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
        if (a.held != b.held) return a.held > b.held;
        return a.share > b.share;
    });
    if (texts.size() > textsAdvised) texts.resize(textsAdvised);
    return texts;
}

}  // namespace

PracticeAdvice practiceAdvice(const JournalSummary& summary, const std::string& textsDirectory) {
    PracticeAdvice advice;
    CharSet advised;
    for (const CharacterTotals& weak : weakestCharacters(summary, summary.characters.size())) {
        if (weak.character == ' ') {
            advice.blankWeak = true;
            continue;
        }
        std::optional<uint8_t> code = unicodeToCp852(weak.character);
        if (!code || !inAnyCharacterClass(*code) || advice.letterCount == ownLettersAdvised)
            continue;
        advised.add(*code);
        appendUtf8(advice.ownLetters, weak.character);
        ++advice.letterCount;
    }
    if (advice.letterCount > 0) advice.texts = textsHolding(advised, textsDirectory);
    return advice;
}

}  // namespace tasto
