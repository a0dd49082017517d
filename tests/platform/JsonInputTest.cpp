// The one JSON parser of all input and the UTF-8 repair: what is refused, what is marked.
#include "platform/JsonInput.h"

#include <gtest/gtest.h>

#include "platform/Math.h"
#include "platform/Utf8.h"

namespace {

TEST(JsonInput, RefusesWhatWouldExhaustTheStackOrHideTrailingBytes) {
    struct Case {
        std::string text;
        const char* error;  // part of the error; null when it parses
    };
    const Case cases[] = {
        {std::string(256, '[') + std::string(256, ']'), nullptr},
        {std::string(257, '[') + std::string(257, ']'), "nested deeper than 256 levels"},
        {std::string(100000, '['), "nested deeper than 256 levels"},
        {"[\"" + std::string(1000, '[') + "\"]", nullptr},  // brackets inside a string are text
        {"[\"\\\"" + std::string(300, '{') + "\"]", nullptr},  // so are those after an escaped quote
        {std::string("{\"hp\":1}\0junk", 13), "NUL byte at offset 8"},
        {"{\"hp\":1} x", "parse error"},
        {"\xEF\xBB\xBF{}", nullptr},
        {"[\"\xff\"]", "ill-formed UTF-8"},
        {"[\"\xed\xa0\x80\"]", "ill-formed UTF-8"},  // a surrogate
        {"[\"\xc0\xaf\"]", "ill-formed UTF-8"},      // an overlong slash
        {"[\"勇者\"]", nullptr},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<nlohmann::json> j = ParseJson(c.text, error);
        if (!c.error) {
            EXPECT_TRUE(j) << c.text.substr(0, 40) << ": " << error;
            continue;
        }
        EXPECT_FALSE(j) << c.text.substr(0, 40);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(IsValidUtf8(error)) << "the error quotes no raw bytes";
    }
}

TEST(JsonInput, MarksBadStringsOnlyWhenAskedAndCountsValues) {
    JsonLimits marking;
    marking.markBadUtf8 = true;
    std::string error;
    std::optional<nlohmann::json> j = ParseJson("{\"a\":\"x\xff\xfey\",\"b\":\"ok\"}", error, marking);
    ASSERT_TRUE(j) << error;
    EXPECT_EQ((*j)["a"], "x" + std::string(kBadUtf8Mark) + "y") << "one mark for the run of bad bytes";
    EXPECT_EQ((*j)["b"], "ok");

    JsonLimits few;
    few.maxValues = 3;
    EXPECT_TRUE(ParseJson("[1,2,3]", error, few));
    EXPECT_FALSE(ParseJson("[1,2,3,4]", error, few));
    EXPECT_NE(error.find("more than 3 values"), std::string::npos) << error;
}

TEST(Utf8, RepairsEveryIllFormedSequenceAndKeepsTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {"勇者", "勇者"},
        {"a\xffz", "a\xEF\xBF\xBDz"},
        {"\xe5\x8b", "\xEF\xBF\xBD"},  // a truncated character is one replacement
        {"\xf4\x90\x80\x80!", "\xEF\xBF\xBD!"},  // above U+10FFFF: the lead byte and its continuations
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(ValidUtf8(in), out);
        EXPECT_TRUE(IsValidUtf8(ValidUtf8(in)));
    }
}

TEST(SaturatingRound, HoldsAtTheEndsOfTheRange) {
    EXPECT_EQ(SaturatingRound(3e9), 3000000000LL);
    EXPECT_EQ(SaturatingRound(2.5), 2);
    EXPECT_EQ(SaturatingRound(3.4e38), INT64_MAX);
    EXPECT_EQ(SaturatingRound(-3.4e38), INT64_MIN);
    EXPECT_EQ(SaturatingRound(9223372036854775808.0), INT64_MAX);
    EXPECT_EQ(SaturatingRound(std::nan("")), 0);
}

}  // namespace
