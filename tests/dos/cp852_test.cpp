#include "dos/cp852.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace tasto {
namespace {

TEST(Cp852, UpperHalfAgreesWithTheCLibrary) {
    iconv_t cd = iconv_open("UTF-32LE", "CP852");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (int code = 128; code < 256; ++code) {
        char in = static_cast<char>(code);
        char32_t out = 0;
        char* inp = &in;
        char* outp = reinterpret_cast<char*>(&out);
        std::size_t inLeft = 1, outLeft = sizeof out;
        ASSERT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<std::size_t>(-1)) << code;
        EXPECT_EQ(cp852ToUnicode[code], out) << "code " << code;
    }
    iconv_close(cd);
}

TEST(Cp852, LiteralsBecomeCodePageBytes) {
    constexpr TextView letters = "ćčžđšĆŽČĐŠ§"_cp;
    const unsigned char expected[] = {134, 159, 167, 208, 231, 143, 166, 172, 209, 230, 245};
    ASSERT_EQ(letters.size(), sizeof expected);
    for (std::size_t i = 0; i < letters.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(letters[i]), expected[i]);
    EXPECT_EQ(cp852ToUtf8("Vje\xA7"
                          "ba"),
              "Vježba");
    EXPECT_EQ(cp852ToUtf8("\x10\x1E\x1F"), "►▲▼");
}

// Only the literal, the converters and fromCodes make screen text: a plain or UTF-8 string
// does not turn into it by itself.
static_assert(!std::is_convertible_v<const char*, TextView>);
static_assert(!std::is_convertible_v<std::string_view, TextView>);
static_assert(!std::is_convertible_v<std::string, TextView>);
static_assert(!std::is_convertible_v<std::string, Text>);
static_assert(!std::is_constructible_v<Text, const char*>);
static_assert(!std::is_constructible_v<Text, std::string_view>);
static_assert(!std::is_convertible_v<TextView, std::string_view>);
// A view is a pointer and a length, and an owned text no more than its string.
static_assert(sizeof(TextView) == sizeof(std::string_view));
static_assert(sizeof(Text) == sizeof(std::string));

TEST(Cp852, TextJoinsAndComparesByItsCodes) {
    Text joined = "Vježba "_cp + decimalText(-12) + '!';
    EXPECT_EQ(joined.codes(),
              "Vje\xA7"
              "ba -12!");
    EXPECT_EQ(joined.substr(3, 4), "žba "_cp);
    EXPECT_EQ(joined, "Vježba -12!"_cp);
}

// The figures drawn on every key are formatted in place; they must read as the library's
// own decimal form does, the ends of the range included.
TEST(Cp852, DecimalCodesAreTheValuesDigits) {
    for (long value : {0L, 7L, -7L, 10L, 250L, -12345L, std::numeric_limits<long>::max(),
                       std::numeric_limits<long>::min()}) {
        DecimalCodes digits(value);
        EXPECT_EQ(digits.view().codes(), std::to_string(value)) << value;
        EXPECT_EQ(digits.size(), std::to_string(value).size()) << value;
        EXPECT_EQ(decimalText(value).codes(), std::to_string(value)) << value;
    }
}

TEST(Cp852, Utf8DecodingRejectsMalformedSequences) {
    EXPECT_EQ(decodeUtf8("č")->value, U'č');
    EXPECT_EQ(decodeUtf8("č")->length, 2u);
    for (std::string_view bad :
         {"\xC4", "\xC0\x80", "\xED\xA0\x80", "\x80", "\xF8\x88\x80\x80\x80"})
        EXPECT_FALSE(decodeUtf8(bad)) << bad.size();
    EXPECT_FALSE(unicodeToCp852(U'€'));
    EXPECT_EQ(unicodeToCp852(U'č'), 159);
}

}  // namespace
}  // namespace tasto
