// The dialogue line format: selector, text, and whose name a line shows.
#include <gtest/gtest.h>

#include "npcs/SayLine.h"

namespace {

// Checks how SayLine::Parse cuts a raw line and how NameFor turns its selector into the name
// shown. The text is the piece between the first and second bars, so "1|只有这里|不显示" gives "只有这里";
// without a bar the whole line is text and hasSelector is false.
TEST(SayLine, SplitsAtTheBarsAndShowsOnlyTheSecondPiece) {
    struct Case {
        const char* line;
        bool hasSelector;
        const char* selector;
        const char* text;
    } cases[] = {
        {"1|上面有钥匙", true, "1", "上面有钥匙"},
        {"0|<color=red>好</color>", true, "0", "<color=red>好</color>"},
        {"1|只有这里|不显示", true, "1", "只有这里"},
        {"1|", true, "1", ""},
        {"|无名", true, "", "无名"},
        {"没有分隔", false, "", "没有分隔"},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        SayLine l = SayLine::Parse(c.line);
        EXPECT_EQ(l.hasSelector, c.hasSelector) << c.line;
        EXPECT_EQ(l.selector, c.selector) << c.line;
        EXPECT_EQ(l.text, c.text) << c.line;
    }
}

TEST(SayLine, SelectorZeroIsTheHeroOneTheSpeakerAnythingElseKeepsTheName) {
    auto name = [](const char* line) { return SayLine::Parse(line).NameFor("阿飞", "龙宝", "前一个"); };
    EXPECT_EQ(name("0|a"), "阿飞");
    EXPECT_EQ(name("1|a"), "龙宝");
    EXPECT_EQ(name("2|a"), "前一个");
    // An empty selector counts as present when parsed, yet it picks neither hero nor speaker, so
    // the previous name stays.
    EXPECT_EQ(name("|a"), "前一个");
    EXPECT_EQ(name("整行"), "前一个") << "a line without a bar leaves the name alone";
}

}  // namespace
