// Colour mark-up (runs and colours from real game texts and from malformed mark-up) and line breaking.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/RichText.h"

// Stays at global scope, outside the anonymous namespace below, so that GoogleTest's
// argument-dependent lookup finds it for TextRun. With it, a failed comparison of runs shows each
// text beside its colour as eight hex digits in red, green, blue, alpha order, the same order the
// tables below use.
void PrintTo(const TextRun& r, std::ostream* os) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", r.color.R8(), r.color.G8(), r.color.B8(), r.color.A8());
    *os << "{\"" << r.text << "\" #" << hex << "}";
}

namespace {

// Unpacks a colour written as 0xRRGGBBAA, red in the top byte. Shifts bind tighter than &, so each
// channel is moved down first and then masked. For 0x11223344 red is 0x11, 17/255 or about 0.067,
// and alpha is 0x44, 68/255 or about 0.267.
Color Rgba(uint32_t v) {
    return {static_cast<float>(v >> 24 & 0xFF) / 255.0f, static_cast<float>(v >> 16 & 0xFF) / 255.0f,
            static_cast<float>(v >> 8 & 0xFF) / 255.0f, static_cast<float>(v & 0xFF) / 255.0f};
}

constexpr uint32_t W = 0xFFFFFFFF, R = 0xFF0000FF, Y = 0xFFFF00FF, B = 0x0000FFFF;

struct Case {
    const char* name;
    std::string text;
    std::vector<std::pair<std::string, uint32_t>> runs;  // base colour is white
};

// Together the rows fix these rules: a recognised tag vanishes from the text, a closer returns to
// the colour that was in force before its opener, neighbouring runs of equal colour join, and no
// empty run is produced. A tag that is not recognised stays as text and opens nothing, which is
// why the </color> after <color=nonsense> is kept as text too.
const std::vector<Case> kCases = {
    {"plain", "你好，勇者", {{"你好，勇者", W}}},
    {"empty", "", {}},
    {"pickup notice", "获取了<color=yellow> 炸弹 </color> x3", {{"获取了", W}, {" 炸弹 ", Y}, {" x3", W}}},
    {"six-digit hex", "提升了<color=#00FFEF> 5 </color>防御力", {{"提升了", W}, {" 5 ", 0x00FFEFFF}, {"防御力", W}}},
    {"tag first", "<color=red> 删除 </color>失败，至少保留一个存档", {{" 删除 ", R}, {"失败，至少保留一个存档", W}}},
    {"eight-digit hex", "<color=#11223344>半透明</color>", {{"半透明", 0x11223344}}},
    {"nesting returns to the outer colour", "甲<color=red>乙<color=#0000FF80>丙</color>丁</color>戊",
     {{"甲", W}, {"乙", R}, {"丙", 0x0000FF80}, {"丁", R}, {"戊", W}}},
    {"three deep", "<color=red>1<color=blue>2<color=yellow>3</color>4</color>5</color>6",
     {{"1", R}, {"2", B}, {"3", Y}, {"4", B}, {"5", R}, {"6", W}}},
    {"unclosed colours the rest", "前<color=red>红色到底", {{"前", W}, {"红色到底", R}}},
    {"unclosed inner", "<color=red>a<color=blue>b</color>c", {{"a", R}, {"b", B}, {"c", R}}},
    {"stray closer is text", "</color>文字", {{"</color>文字", W}}},
    {"closer after all closed", "<color=red>红</color></color>", {{"红", R}, {"</color>", W}}},
    {"unknown tags are text", "<b>粗</b><size=3>小", {{"<b>粗</b><size=3>小", W}}},
    {"unknown colour name is text", "<color=nonsense>x</color>", {{"<color=nonsense>x</color>", W}}},
    {"short hex is text", "<color=#12345>x", {{"<color=#12345>x", W}}},
    {"bad hex digit is text", "<color=#GG0000>x", {{"<color=#GG0000>x", W}}},
    {"lone less-than", "1 < 2 且 3>2", {{"1 < 2 且 3>2", W}}},
    {"less-than at the end", "末尾<", {{"末尾<", W}}},
    {"tag at the end", "结束<color=red>", {{"结束", W}}},
    {"tag without closing bracket", "<color=red", {{"<color=red", W}}},
    {"broken tag before a good one", "<color=<color=red>x</color>", {{"<color=", W}, {"x", R}}},
    {"unknown tag inside a colour takes that colour", "<color=red>a<i>b</color>", {{"a<i>b", R}}},
    {"same colours merge", "<color=red>a</color><color=#FF0000>b</color>", {{"ab", R}}},
    {"tag of the base colour merges", "<color=white>白</color>字", {{"白字", W}}},
    {"names ignore case", "<Color=YELLOW>金</COLOR>", {{"金", Y}}},
    {"multibyte around tags", "金币<color=lime>１０</color>枚！", {{"金币", W}, {"１０", 0x00FF00FF}, {"枚！", W}}},
    {"clear", "看<color=clear>不见</color>", {{"看", W}, {"不见", 0x00000000}}},
    {"newline kept in the run", "第一行\n<color=red>第二行</color>", {{"第一行\n", W}, {"第二行", R}}},
};

// The base is opaque white, so its alpha of 1 leaves the alpha of each tag as written and the
// expected values can be compared directly.
TEST(RichText, ParsesRunsAndColours) {
    for (const Case& c : kCases) {
        std::vector<TextRun> want;
        for (auto& [text, rgba] : c.runs) want.push_back({text, Rgba(rgba)});
        EXPECT_EQ(ParseRichText(c.text, Rgba(W)), want) << c.name;
    }
}

TEST(RichText, NamedColours) {
    const std::vector<std::pair<const char*, uint32_t>> names = {
        {"red", 0xFF0000FF},    {"green", 0x00FF00FF},  {"blue", 0x0000FFFF},  {"yellow", 0xFFFF00FF},
        {"white", 0xFFFFFFFF},  {"black", 0x000000FF},  {"cyan", 0x00FFFFFF},  {"magenta", 0xFF00FFFF},
        {"grey", 0x808080FF},   {"gray", 0x808080FF},   {"orange", 0xFFA500FF}, {"purple", 0x800080FF},
        {"brown", 0xA52A2AFF},  {"lime", 0x00FF00FF},   {"clear", 0x00000000},
    };
    for (auto& [name, rgba] : names) {
        // 0.3 is 76.5/255, which no whole byte value yields, so a call that returned true without
        // writing the colour could not match any row by chance.
        Color c{0.3f, 0.3f, 0.3f, 0.3f};
        ASSERT_TRUE(ParseColorValue(name, c)) << name;
        EXPECT_EQ(c, Rgba(rgba)) << name;
    }
    Color untouched{0.3f, 0.3f, 0.3f, 0.3f};
    // Only six or eight digits are accepted, so the three-digit shorthand fails like seven or
    // nine. "#FF00ZZ" has a good length and good leading digits, which shows that a late failure
    // must not leave a half-written colour behind.
    for (const char* bad : {"", "#", "#FFF", "#FFFFFFF", "#FFFFFFFFF", "reds", "re d", "#FF00ZZ"}) {
        Color c = untouched;
        EXPECT_FALSE(ParseColorValue(bad, c)) << bad;
        EXPECT_EQ(c, untouched) << bad;
    }
}

// A text fading out through its colour's alpha fades the marked-up words with it.
TEST(RichText, BaseAlphaScalesTagAlpha) {
    // Only the alpha of the base reaches tagged text; its red, green and blue apply to untagged
    // text alone. Plain red has alpha 1 and ends at 0.5, while 0x80 is 128/255 and ends at about
    // 0.251.
    Color base{0.2f, 0.4f, 0.6f, 0.5f};
    auto runs = ParseRichText("<color=red>红</color><color=#0000FF80>蓝</color>本", base);
    // Asserted rather than expected, because the indexing below would run past the end if runs
    // were missing.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(runs[1].color.a, 0.5f * 128.0f / 255.0f);
    EXPECT_EQ(runs[2].color, base);
}

// The renderer parses into one kept vector; what an earlier, longer text left there must not leak.
TEST(RichText, ReusedVectorMatchesFreshParse) {
    std::vector<TextRun> kept;
    // Leaves four coloured runs in the vector. The cases then reuse it one after another, so it
    // has to shrink, as for the empty text, and grow, as for the six runs of "three deep".
    ParseRichText("<color=red>很长的第一段</color>中间<color=blue>第三</color>尾巴", Rgba(W), kept);
    ASSERT_EQ(kept.size(), 4u);
    for (const Case& c : kCases) {
        ParseRichText(c.text, Rgba(W), kept);
        EXPECT_EQ(kept, ParseRichText(c.text, Rgba(W))) << c.name;
    }
}

// Stripping follows the same rules as parsing: what the parser keeps as literal text, such as a
// stray closer or an unknown colour, stays here too. Spaces inside a tag pair are kept, hence the
// two before x3 in the first row.
TEST(RichText, StripShowsWhatThePlayerReads) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"获取了<color=yellow> 炸弹 </color> x3", "获取了 炸弹  x3"},
        {"提升了<color=#00FFEF> 5 </color>防御力", "提升了 5 防御力"},
        {"<color=red> 删除 </color>失败，至少保留一个存档", " 删除 失败，至少保留一个存档"},
        {"甲<color=red>乙<color=#0000FF80>丙</color>丁</color>戊", "甲乙丙丁戊"},
        {"</color><b>粗</b> <color=oops>", "</color><b>粗</b> <color=oops>"},
        {"开<color=red>", "开"},
        {"a < b", "a < b"},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(StripRichText(in), out) << in;
}

// Line breaking with a monospace measure: one unit per Latin character, two per wide one.
int Units(uint32_t cp) { return cp < 0x2E80 ? 1 : 2; }

// Turns spans back into strings for comparison. A span is a half-open range of byte offsets into
// the text, not of characters, so an empty line has begin equal to end and gives "".
std::vector<std::string> Lines(const std::string& text, int width) {
    std::vector<LineSpan> spans;
    BreakLines(text, width, Units, spans);
    std::vector<std::string> out;
    for (const LineSpan& l : spans) out.push_back(text.substr(l.begin, l.end - l.begin));
    return out;
}

TEST(LineBreaking, BreaksWhereAReaderExpects) {
    using L = std::vector<std::string>;
    // Widths are in Units. In the comma row 你好 already fills 4, and ， may not start a line, so 好
    // moves down with it. In the opener row 「 would still fit at 6 but moves down to stay with 丙.
    // Width 0 turns wrapping off while newlines still break, and empty text still gives one empty
    // line.
    const struct {
        const char* name;
        std::string text;
        int width;
        L lines;
    } cases[] = {
        {"fits", "hello", 5, {"hello"}},
        {"Latin at the space, which goes", "hello world", 8, {"hello", "world"}},
        {"two spaces", "aaa bbb ccc", 7, {"aaa bbb", "ccc"}},
        {"a word longer than the line is cut", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"long word after a short one", "a bbbbbb", 4, {"a", "bbbb", "bb"}},
        {"Chinese between any two characters", "获取了炸弹", 4, {"获取", "了炸", "弹"}},
        {"no comma at a line start", "你好，世界", 4, {"你", "好，", "世界"}},
        {"no opener at a line end", "甲乙「丙」", 6, {"甲乙", "「丙」"}},
        {"Latin stays whole next to Chinese", "获得x3金币", 5, {"获得", "x3金", "币"}},
        {"the game's notice", "获取了 炸弹  x3", 7, {"获取了", "炸弹", "x3"}},
        {"a space that does not fit", "ab cd", 2, {"ab", "cd"}},
        {"explicit breaks", "第一行\n第二行", 0, {"第一行", "第二行"}},
        {"empty line kept", "a\n\nb", 10, {"a", "", "b"}},
        {"carriage return dropped", "a\r\nb", 10, {"a", "b"}},
        {"no width, no wrapping", "a very long line of text", 0, {"a very long line of text"}},
        {"narrower than one character", "好的", 1, {"好", "的"}},
        {"empty", "", 5, {""}},
    };
    for (auto& c : cases) EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.name;
}

// Whatever the width, the lines cover the text in order and drop only the break spaces.
TEST(LineBreaking, LinesCoverTheTextInOrder) {
    // Measures 51 units, so even the widest setting, 40, has to break. It holds no newline, so
    // spaces are the only bytes that may go missing between lines.
    const std::string text = "勇者，前进！Take the key and open the door 打开黄门";
    for (int width = 1; width <= 40; ++width) {
        std::vector<LineSpan> spans;
        BreakLines(text, width, Units, spans);
        // End of the previous line in bytes; whatever lies between it and the next begin was
        // dropped by the breaker.
        size_t at = 0;
        for (const LineSpan& l : spans) {
            ASSERT_LE(at, l.begin) << width;
            for (size_t k = at; k < l.begin; ++k) EXPECT_EQ(text[k], ' ') << width;
            // No line may be empty here, since only explicit newlines could call for one.
            ASSERT_LT(l.begin, l.end) << width;
            int w = 0, chars = 0;
            // Steps by the byte length the decoder reports while chars counts code points, so the
            // loop relies on that length never being zero.
            for (size_t i = l.begin; i < l.end; ++chars) {
                size_t len = 0;
                w += Units(NextCodePoint(text, i, len));
                i += len;
            }
            // Over the width only when one character alone is wider.
            if (chars > 1) {
                EXPECT_LE(w, width) << width;
            }
            at = l.end;
        }
        // The text ends in a visible character, so the last line has to reach the final byte.
        EXPECT_EQ(at, text.size()) << width;
    }
}

TEST(LineBreaking, DecodesUtf8) {
    // Malformed input gives U+FFFD and a length of 1, whatever the lead byte promised. Decoding
    // therefore resumes at the very next byte: after the bad 0xE4 in the last row both 0x41 bytes
    // are still read as 'A' instead of being swallowed.
    const struct {
        std::string bytes;
        uint32_t cp;
        size_t len;
    } cases[] = {
        {"A", 'A', 1},       {"\xC2\xA9", 0xA9, 2},        {"中", 0x4E2D, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4}, {"\xE4\xB8", 0xFFFD, 1},  // cut short
        {"\xFF", 0xFFFD, 1}, {"\xE4\x41\x41", 0xFFFD, 1},           // bad continuation
    };
    for (auto& c : cases) {
        size_t len = 0;
        EXPECT_EQ(NextCodePoint(c.bytes, 0, len), c.cp) << c.bytes;
        EXPECT_EQ(len, c.len) << c.bytes;
    }
}

}  // namespace
