#include "text/prepared_texts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "dos/cp852.h"
#include "drill/character_classes.h"
#include "platform/posix_files.h"
#include "text/practice_text.h"

namespace tasto::test {
namespace {

namespace fs = std::filesystem;

constexpr int preparedTextCount = 132;
const fs::path shippedDir = TASTO_SHIPPED_TEXTS_DIR;

std::string textName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "ta%03d.txt", number);
    return name;
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The letters ta001 to ta020 may use: the home row first, then the rows the lessons bring
// in, the Croatian letters outside the lessons and at last the four foreign letters.
CharSet lowercaseUpTo(int number) {
    struct Step {
        int from;
        std::string_view letters;
    };
    static const Step steps[] = {
        {1, "asdfghjklč"_cp}, {4, "i"},       {6, "eoru"},   {9, "tznm"},
        {12, "cvb"},          {15, "pšđ"_cp}, {17, "ćž"_cp}, {19, "qwxy"},
    };
    CharSet letters;
    for (const Step& step : steps)
        if (number >= step.from) letters.unionWith(CharSet::of(step.letters));
    return letters;
}

const std::string_view commonSigns = ".,?!:;-\"()";

// What text `number` may hold besides its line ends: lowercase letters and blanks up to
// ta020, whole sentences with the common signs up to ta060, no digits before ta061.
CharSet allowedIn(int number) {
    CharSet allowed;
    allowed.add(' ');
    if (number <= 20) {
        allowed.unionWith(lowercaseUpTo(number));
    } else if (number <= 60) {
        allowed.unionWith(lowercaseClass);
        allowed.unionWith(uppercaseClass);
        allowed.unionWith(CharSet::of(commonSigns));
    } else {
        allowed = practiceCharacters();
    }
    return allowed;
}

// The codes of a file but its line ends.
CharSet codesOf(std::string_view bytes) {
    CharSet codes;
    for (char code : bytes)
        if (code != '\n') codes.add(static_cast<uint8_t>(code));
    return codes;
}

std::string listedUtf8(const CharSet& codes) {
    return cp852ToUtf8(codes.listed());
}

CharSet outside(const CharSet& codes, const CharSet& allowed) {
    CharSet rest;
    for (int code = 0; code < 256; ++code)
        if (codes.contains(static_cast<uint8_t>(code)) &&
            !allowed.contains(static_cast<uint8_t>(code)))
            rest.add(static_cast<uint8_t>(code));
    return rest;
}

class PreparedTexts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (int number = 1; number <= preparedTextCount; ++number)
            texts_.push_back(readBytes(shippedDir / textName(number)));
    }

    static const std::string& text(int number) {
        return texts_[static_cast<std::size_t>(number - 1)];
    }

    // The union of the codes of texts `first` to `last`.
    static CharSet used(int first, int last) {
        CharSet codes;
        for (int number = first; number <= last; ++number) codes.unionWith(codesOf(text(number)));
        return codes;
    }

private:
    static inline std::vector<std::string> texts_;
};

TEST_F(PreparedTexts, TheBuildShipsExactlyTheTextsTheIntroductionNames) {
    std::set<std::string> missing;
    for (int number = 1; number <= preparedTextCount; ++number) missing.insert(textName(number));
    std::vector<std::string> unexpected;
    for (const fs::directory_entry& entry : fs::directory_iterator(shippedDir))
        if (missing.erase(entry.path().filename().string()) == 0)
            unexpected.push_back(entry.path().filename().string());
    EXPECT_TRUE(missing.empty()) << "missing: " << ::testing::PrintToString(missing);
    EXPECT_TRUE(unexpected.empty())
        << "not named by the introduction: " << ::testing::PrintToString(unexpected);
}

TEST_F(PreparedTexts, EveryTextLoadsWholeWordsIntoAtLeastFourLines) {
    const CharSet members = practiceCharacters();
    for (int number = 1; number <= preparedTextCount; ++number) {
        SCOPED_TRACE(textName(number));
        const std::string& bytes = text(number);
        EXPECT_LE(static_cast<long>(bytes.size()), practiceFileLimit);

        // Read as CP852, not taken for UTF-8, and nothing in it is dropped but line ends.
        EXPECT_EQ(practiceCodes(bytes), bytes);
        CharSet strays = outside(codesOf(bytes), members);
        EXPECT_TRUE(strays.isEmpty()) << "codes no line takes: " << listedUtf8(strays);

        // A line end in a file joins the words around it unless a blank stands before it.
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.back(), '\n');
        std::string kept;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != '\n') {
                kept += bytes[i];
                continue;
            }
            EXPECT_TRUE(i > 0 && bytes[i - 1] == ' ') << "line end without a blank at byte " << i;
        }
        EXPECT_EQ(kept.find("  "), std::string::npos) << "two blanks meet in the practised text";

        PracticeText loaded;
        cutPracticeLines(practiceCodes(bytes), loaded);
        EXPECT_GE(loaded.lineCount, 4);
    }
}

TEST_F(PreparedTexts, GradesHoldOnlyTheCharactersTheyHaveReached) {
    for (int number = 1; number <= preparedTextCount; ++number) {
        SCOPED_TRACE(textName(number));
        CharSet beyond = outside(codesOf(text(number)), allowedIn(number));
        EXPECT_TRUE(beyond.isEmpty()) << "not yet reached: " << listedUtf8(beyond);
    }
}

TEST_F(PreparedTexts, EachGradeBringsInAllItPromises) {
    CharSet lowercaseAndBlank = lowercaseClass;
    lowercaseAndBlank.add(' ');
    EXPECT_EQ(used(1, 20), lowercaseAndBlank);

    CharSet sentences = uppercaseClass;
    sentences.unionWith(CharSet::of(commonSigns));
    EXPECT_TRUE(outside(sentences, used(21, 60)).isEmpty())
        << "missing from ta021 to ta060: " << listedUtf8(outside(sentences, used(21, 60)));

    CharSet remaining = digitClass;
    remaining.unionWith(signClass);
    EXPECT_TRUE(outside(remaining, used(61, 100)).isEmpty())
        << "missing from ta061 to ta100: " << listedUtf8(outside(remaining, used(61, 100)));
}

TEST(PreparedTextsDirectories, EndWithTheBuildsCopySoAnUninstalledProgramFindsTheTexts) {
    const std::string directories = preparedTextsDirectories();
    const std::string buildCopy = ":" + shippedDir.string();
    ASSERT_GE(directories.size(), buildCopy.size());
    EXPECT_EQ(directories.substr(directories.size() - buildCopy.size()), buildCopy);
    EXPECT_FALSE(PosixFiles().searchPath("ta132.txt", directories).empty());
}

}  // namespace
}  // namespace tasto::test
