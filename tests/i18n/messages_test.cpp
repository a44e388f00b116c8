#include "i18n/messages.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tasto {
namespace {

// Each test leaves the language as the others expect it.
struct Messages : ::testing::Test {
    ~Messages() override { useLanguage(Language::english); }
};

TEST_F(Messages, TheLocaleVariablesChooseTheLanguageInTheCLibrarysOrder) {
    struct Case {
        std::string_view lcAll, lcMessages, lang;
        Language expected;
    };
    const Case cases[] = {
        {"", "", "hr_HR.UTF-8", Language::croatian},
        {"", "", "hr", Language::croatian},
        {"", "", "hr_BA.utf8", Language::croatian},
        {"", "", "hr@latin", Language::croatian},
        {"", "", "hrx_YZ", Language::english},  // not Croatian, only starting alike
        {"", "", "C.UTF-8", Language::english},
        {"", "", "", Language::english},
        {"C", "", "hr_HR.UTF-8", Language::english},  // LC_ALL wins
        {"", "en_GB.UTF-8", "hr_HR.UTF-8", Language::english},
        {"", "hr_HR.UTF-8", "en_US.UTF-8", Language::croatian},
        {"hr_HR.UTF-8", "en_US.UTF-8", "C", Language::croatian},
    };
    for (const Case& c : cases)
        EXPECT_EQ(languageOfLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
            << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
}

TEST_F(Messages, CroatianComesFromTheBuiltInCatalogueAndEnglishIsTheId) {
    EXPECT_EQ(tr("show this help"), "show this help");
    useLanguage(Language::croatian);
    EXPECT_EQ(tr("show this help"), "prikaži ovu pomoć");
    EXPECT_EQ(tr("a message no catalogue holds"), "a message no catalogue holds");
    useLanguage(languageNamed("en"));
    EXPECT_EQ(tr("show this help"), "show this help");
}

TEST_F(Messages, FillPutsTheValuesInTheirPlacesInAnyOrder) {
    EXPECT_EQ(fill("{2} before {1}", {"one", "two"}), "two before one");
    EXPECT_EQ(fill("{1}{1}", {"ab"}), "abab");
    // Places beyond the values, and braces that are no place, stay as they are.
    EXPECT_EQ(fill("{3} {x} {12} {", {"a"}), "{3} {x} {12} {");
    EXPECT_EQ(fill("{1}", {"{2}"}), "{2}");  // a value is not filled in again
}

TEST(PluralForms, FollowTheLastDigitsOfTheCount) {
    // Croatian: one (1, 21, 101), few (2-4, 22-24) and many (0, 5-20, 25, 111-114).
    struct Case {
        int64_t count;
        std::size_t croatian, english;
    };
    const Case cases[] = {{1, 0, 0},   {21, 0, 1}, {101, 0, 1}, {2, 1, 1},
                          {4, 1, 1},   {22, 1, 1}, {0, 2, 1},   {5, 2, 1},
                          {11, 2, 1},  {12, 2, 1}, {14, 2, 1},  {111, 2, 1},
                          {112, 2, 1}, {25, 2, 1}, {-2, 1, 1},  {INT64_MIN, 2, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(pluralForm(Language::croatian, c.count), c.croatian) << c.count;
        EXPECT_EQ(pluralForm(Language::english, c.count), c.english) << c.count;
    }
    EXPECT_EQ(counted(1, "{1} exercise", "{1} exercises"), "1 exercise");
    EXPECT_EQ(counted(12, "{1} exercise", "{1} exercises"), "12 exercises");
}

}  // namespace
}  // namespace tasto
