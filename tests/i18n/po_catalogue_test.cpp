#include "i18n/po_catalogue.h"

#include <gtest/gtest.h>

namespace tasto {
namespace {

constexpr std::string_view sample = R"(# a translator's comment
msgid ""
msgstr ""
"Language: hr\n"

#: src/shell/main.cpp
msgid "show this help"
msgstr "prikaži ovu pomoć"

msgid ""
"two lines,\n"
"joined"
msgstr "dva retka,\n"
"spojena"

msgid "a \"quoted\" \\ back\tslash"
msgstr "\"navodnici\" \\ kosa\tcrta"

#, fuzzy
msgid "not yet checked"
msgstr "još neprovjereno"

msgid "not yet translated"
msgstr ""

msgctxt "menu"
msgid "with a context"
msgstr "s kontekstom"

msgid "{1} exercise"
msgid_plural "{1} exercises"
msgstr[0] "{1} vježba"
msgstr[1] "{1} vježbe"
msgstr[2] "{1} vježbi"

msgid "half a plural"
msgid_plural "half plurals"
msgstr[0] "pola"
msgstr[1] ""
msgstr[2] "pola"
)";

TEST(PoCatalogue, TakesTranslatedEntriesAndLeavesTheRestToTheEnglish) {
    PoCatalogue catalogue = PoCatalogue::parse(sample);
    struct Case {
        std::string_view english;
        const char* croatian;  // nullptr: not taken
    };
    const Case cases[] = {
        {"show this help", "prikaži ovu pomoć"},
        {"two lines,\njoined", "dva retka,\nspojena"},
        {"a \"quoted\" \\ back\tslash", "\"navodnici\" \\ kosa\tcrta"},
        {"", nullptr},  // the header
        {"not yet checked", nullptr},
        {"not yet translated", nullptr},
        {"with a context", nullptr},
        {"half a plural", nullptr},
        {"never in the file", nullptr},
    };
    for (const Case& c : cases) {
        const std::string* found = catalogue.find(c.english);
        if (c.croatian)
            EXPECT_EQ(found ? *found : "(none)", c.croatian) << c.english;
        else
            EXPECT_EQ(found, nullptr) << c.english;
    }
    EXPECT_EQ(catalogue.size(), 4u);
}

TEST(PoCatalogue, KeepsEveryPluralFormInOrder) {
    PoCatalogue catalogue = PoCatalogue::parse(sample);
    const char* forms[] = {"{1} vježba", "{1} vježbe", "{1} vježbi"};
    for (std::size_t form = 0; form < 3; ++form) {
        const std::string* found = catalogue.findPlural("{1} exercise", form);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, forms[form]);
    }
    EXPECT_EQ(catalogue.findPlural("{1} exercise", 3), nullptr);
}

TEST(PoCatalogue, AFileWithCarriageReturnsOrDamageGivesWhatItCan) {
    PoCatalogue crlf = PoCatalogue::parse("msgid \"a\"\r\nmsgstr \"b\"\r\n");
    ASSERT_NE(crlf.find("a"), nullptr);
    EXPECT_EQ(*crlf.find("a"), "b");

    PoCatalogue damaged = PoCatalogue::parse(
        "msgid \"unterminated\nmsgstr \"x\"\n\"stray continuation\"\nmsgid \"ok\"\nmsgstr \"u "
        "redu\"\n"
        "msgid");
    ASSERT_NE(damaged.find("ok"), nullptr);
    EXPECT_EQ(*damaged.find("ok"), "u redu");
    EXPECT_EQ(damaged.size(), 1u);
}

}  // namespace
}  // namespace tasto
