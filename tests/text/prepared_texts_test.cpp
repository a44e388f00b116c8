#include "text/prepared_texts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dos/character_classes.h"
#include "dos/cp852.h"
#include "dos/file_names.h"
#include "platform/posix_files.h"
#include "support/scoped_environment.h"
#include "support/temp_directory.h"
#include "text/practice_text.h"

namespace tasto::test {
namespace {

namespace fs = std::filesystem;

constexpr int preparedTextCount = 132;
const fs::path shippedDir = TASTO_SHIPPED_TEXTS_DIR;
const fs::path sourceDir = TASTO_TEXT_SOURCES_DIR;

std::string textName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "ta%03d.txt", number);
    return name;
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The CP852 form of a UTF-8 source, line ends kept, as the build converts it; nothing when
// the source is not UTF-8 or holds a character the code page lacks.
std::optional<std::string> cp852Of(std::string_view utf8) {
    std::string codes;
    while (!utf8.empty()) {
        std::optional<Utf8Char> next = decodeUtf8(utf8);
        if (!next) return std::nullopt;
        std::optional<uint8_t> code =
            next->value == '\n' ? std::optional<uint8_t>('\n') : unicodeToCp852(next->value);
        if (!code) return std::nullopt;
        codes += static_cast<char>(*code);
        utf8.remove_prefix(next->length);
    }
    return codes;
}

// The letters ta001 to ta020 bring in, each from the text named: the home row first, then
// the rows the lessons bring in, the Croatian letters outside the lessons and at last the
// four foreign letters.
struct LetterStep {
    int from;
    TextView letters;
};
const LetterStep letterSteps[] = {
    {1, "asdfghjklč"_cp}, {4, "i"_cp},    {6, "eoru"_cp}, {9, "tznm"_cp},
    {12, "cvb"_cp},       {15, "pšđ"_cp}, {17, "ćž"_cp},  {19, "qwxy"_cp},
};

// The text that brings a letter in drills it at least this often.
constexpr int newLetterAtLeast = 8;

CharSet lowercaseUpTo(int number) {
    CharSet letters;
    for (const LetterStep& step : letterSteps)
        if (number >= step.from) letters.unionWith(CharSet::of(step.letters));
    return letters;
}

// ta021 brings in Shift with the capitals of the home row alone, ta022 with those of the
// other rows; both keep to plain sentences.
const TextView homeRowCapitals = "ASDFGHJKLČĆŽ"_cp;
const TextView bridgeSigns = ".,"_cp;
const TextView commonSigns = ".,?!:;-\"()"_cp;

// What text `number` may hold besides its line ends: lowercase letters and blanks up to
// ta020, the Shift bridge in ta021 and ta022, whole sentences with the common signs up to
// ta060, no digits before ta061.
CharSet allowedIn(int number) {
    CharSet allowed;
    allowed.add(' ');
    if (number <= 20) {
        allowed.unionWith(lowercaseUpTo(number));
    } else if (number <= 22) {
        allowed.unionWith(lowercaseClass);
        allowed.unionWith(number == 21 ? CharSet::of(homeRowCapitals) : uppercaseClass);
        allowed.unionWith(CharSet::of(bridgeSigns));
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

// The text as the exercise runs it together: every line end dropped.
std::string withoutLineEnds(std::string_view bytes) {
    std::string kept;
    for (char code : bytes)
        if (code != '\n') kept += code;
    return kept;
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

int countOf(std::string_view bytes, char code) {
    int count = 0;
    for (char c : bytes) count += c == code;
    return count;
}

int digitsIn(std::string_view bytes) {
    int count = 0;
    for (char c : bytes) count += digitClass.contains(static_cast<uint8_t>(c));
    return count;
}

// Where a comma stands inside a closing quote although the sentence goes on in lower case
// ("Za školu," kaže), the place Croatian puts it after the quote ("Za školu", kaže); npos
// if nowhere. The comma must follow a letter or digit, so a quoted comma ("," ) passes.
std::size_t commaInsideQuote(std::string_view practised) {
    for (std::size_t i = 1; i + 3 < practised.size(); ++i) {
        const auto before = static_cast<uint8_t>(practised[i - 1]);
        if (practised.substr(i, 3) == ",\" " &&
            (lowercaseClass.contains(before) || uppercaseClass.contains(before) ||
             digitClass.contains(before)) &&
            lowercaseClass.contains(static_cast<uint8_t>(practised[i + 3])))
            return i;
    }
    return std::string_view::npos;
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
        EXPECT_EQ(practiceCodes(bytes).codes(), bytes);
        CharSet strays = outside(codesOf(bytes), members);
        EXPECT_TRUE(strays.isEmpty()) << "codes no line takes: " << listedUtf8(strays);

        // A line end in a file joins the words around it unless a blank stands before it;
        // the last one only ends the file.
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.back(), '\n');
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                EXPECT_TRUE(i > 0 && bytes[i - 1] == ' ')
                    << "line end without a blank at byte " << i;
            }
        }
        EXPECT_EQ(withoutLineEnds(bytes).find("  "), std::string::npos)
            << "two blanks meet in the practised text";

        PracticeText loaded;
        cutPracticeLines(practiceCodes(bytes), loaded);
        EXPECT_GE(loaded.lineCount, 4);
    }
}

// The exercise asks only for the complete lines after which more of the file follows, so
// a text that does not fill its last line exactly loses the end of its last sentence, and
// a blank after the last sign is one more key to press once the text is over.
TEST_F(PreparedTexts, TheExerciseAsksForEveryCharacterUpToTheLastSign) {
    for (int number = 1; number <= preparedTextCount; ++number) {
        SCOPED_TRACE(textName(number));
        const std::string& bytes = text(number);
        PracticeText loaded;
        cutPracticeLines(practiceCodes(bytes), loaded);
        std::string practised;
        for (int line = 0; line < loaded.lineCount; ++line)
            practised += loaded.lines[static_cast<std::size_t>(line)].codes();

        const std::string written = withoutLineEnds(bytes);
        ASSERT_LE(practised.size(), written.size());
        EXPECT_EQ(practised.size(), written.size())
            << "never typed: \"" << cp852ToUtf8(written.substr(practised.size())) << '"';
        ASSERT_FALSE(practised.empty());
        EXPECT_NE(practised.back(), ' ') << "a blank to type after the last sign";
    }
}

// A user may load the UTF-8 source as well as the installed copy, and the loader refuses
// either above the limit.
TEST_F(PreparedTexts, TheUtf8SourceStaysWithinTheLimitAndIsWhatTheBuildShips) {
    for (int number = 1; number <= preparedTextCount; ++number) {
        SCOPED_TRACE(textName(number));
        const std::string source = readBytes(sourceDir / textName(number));
        ASSERT_FALSE(source.empty());
        EXPECT_LE(static_cast<long>(source.size()), practiceFileLimit);
        EXPECT_EQ(cp852Of(source), text(number)) << "the shipped copy is not the source";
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

    CharSet homeRow = CharSet::of(homeRowCapitals);
    EXPECT_TRUE(outside(homeRow, used(21, 21)).isEmpty())
        << "missing from ta021: " << listedUtf8(outside(homeRow, used(21, 21)));
    EXPECT_TRUE(outside(uppercaseClass, used(21, 22)).isEmpty())
        << "missing from ta021 and ta022: " << listedUtf8(outside(uppercaseClass, used(21, 22)));

    CharSet sentences = uppercaseClass;
    sentences.unionWith(CharSet::of(commonSigns));
    EXPECT_TRUE(outside(sentences, used(21, 60)).isEmpty())
        << "missing from ta021 to ta060: " << listedUtf8(outside(sentences, used(21, 60)));

    CharSet remaining = digitClass;
    remaining.unionWith(signClass);
    EXPECT_TRUE(outside(remaining, used(61, 100)).isEmpty())
        << "missing from ta061 to ta100: " << listedUtf8(outside(remaining, used(61, 100)));
}

// A letter is drilled in the text that brings it in and stays in every text after it, up
// to the last lowercase text.
TEST_F(PreparedTexts, EveryLetterIsPractisedFromItsFirstTextToTheEndOfTheLowercaseGrade) {
    for (const LetterStep& step : letterSteps) {
        for (char letter : step.letters) {
            const std::string shown = cp852ToUtf8(std::string(1, letter));
            EXPECT_GE(countOf(text(step.from), letter), newLetterAtLeast)
                << shown << " in " << textName(step.from);
            for (int number = step.from; number <= 20; ++number)
                EXPECT_GT(countOf(text(number), letter), 0) << shown << " in " << textName(number);
        }
    }
}

// The long texts at the end hold most of the characters typed, so digits and signs are
// practised there as well: a digit at least every 500 characters from ta061 on, a remark
// in brackets in each of ta101 to ta132, and between them every digit and the usual signs.
TEST_F(PreparedTexts, NumbersAndSignsStayInPracticeToTheLastText) {
    for (int number = 61; number <= preparedTextCount; ++number) {
        SCOPED_TRACE(textName(number));
        const std::string& bytes = text(number);
        EXPECT_GE(digitsIn(bytes) * 500, static_cast<int>(bytes.size()))
            << digitsIn(bytes) << " digits in " << bytes.size() << " characters";
        if (number > 100) {
            EXPECT_TRUE(countOf(bytes, '(') > 0 && countOf(bytes, ')') > 0);
        }
    }
    CharSet practised = digitClass;
    practised.unionWith(CharSet::of("()%/+-=?!\":;"_cp));
    EXPECT_TRUE(outside(practised, used(101, preparedTextCount)).isEmpty())
        << "missing from ta101 to ta132: "
        << listedUtf8(outside(practised, used(101, preparedTextCount)));
}

TEST(QuoteComma, IsFoundWhereTheSentenceGoesOnAfterTheQuote) {
    struct Case {
        TextView text;
        bool inside;
    };
    const Case cases[] = {
        {"\"Za školu,\" kaže Petra."_cp, true},
        {"\"Dva tjedna,\" odgovara službenica."_cp, true},
        {"\"Za školu\", kaže Petra."_cp, false},
        {"\"Jesi li?\" pita Luka, \"ili nisi?\""_cp, false},
        {"\"Hvala!\" viknuo je."_cp, false},
        {"rekla je, \"čim počne nova sezona.\""_cp, false},
        {"znak \",\" zovemo zarezom"_cp, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commaInsideQuote(c.text.codes()) != std::string_view::npos, c.inside)
            << cp852ToUtf8(c.text);
}

TEST_F(PreparedTexts, QuotedSpeechPutsTheCommaAfterTheClosingQuote) {
    for (int number = 1; number <= preparedTextCount; ++number) {
        const std::string practised = withoutLineEnds(text(number));
        const std::size_t at = commaInsideQuote(practised);
        if (at != std::string::npos)
            ADD_FAILURE() << textName(number) << ": "
                          << cp852ToUtf8(practised.substr(at < 30 ? 0 : at - 30, 50));
    }
}

// Where the kernel keeps no record of the program's file (no /proc), the name it was
// started by finds it: a bare name along PATH as a shell finds it, past a directory and a
// file that cannot be run of the same name, and a link to it leads to the texts beside the
// program itself.
TEST(PreparedTextsDirectory, AProgramStartedByABareNameAlongPathFindsItsTexts) {
    TempDirectory path("tasto-path");
    fs::create_directories(path.path() / "first" / "tasto");
    fs::create_directories(path.path() / "second");
    std::ofstream(path.path() / "second" / "tasto") << "not a program\n";
    fs::create_directories(path.path() / "third");
    fs::create_symlink(TASTO_PROGRAM, path.path() / "third" / "tasto");
    ScopedEnvironment searched("PATH", (path.path() / "first").string() +
                                           "::" + (path.path() / "second").string() + ":" +
                                           (path.path() / "third").string());
    PosixFiles files("tasto");
    EXPECT_EQ(files.programPath(), fs::canonical(TASTO_PROGRAM).string());
    EXPECT_EQ(preparedTextsDirectory(files.programPath()), shippedDir.string());
    EXPECT_EQ(PosixFiles("tasto-nowhere").programPath(), "");
}

TEST(PreparedTextsDirectory, IsTheBuildsCopyForTheBuiltProgramAndBesideAnyOther) {
    const std::string built = PosixFiles(TASTO_PROGRAM).programPath();
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(preparedTextsDirectory(built), shippedDir.string());
    EXPECT_FALSE([&] {
        PosixFiles files;
        return searchPath(files, "ta132.txt", preparedTextsDirectory(built));
    }()
                     .empty());

    EXPECT_EQ(preparedTextsDirectory("/opt/tasto/bin/tasto"),
              "/opt/tasto/bin/../share/tasto/texts");
    EXPECT_EQ(preparedTextsDirectory(shippedDir.string() + "/tasto"),
              shippedDir.string() + "/../share/tasto/texts");
    EXPECT_EQ(preparedTextsDirectory("tasto"), "../share/tasto/texts");
    EXPECT_EQ(preparedTextsDirectory(""), "");
}

}  // namespace
}  // namespace tasto::test
