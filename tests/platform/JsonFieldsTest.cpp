// The JSON field writer and reader: member order and number form of the written text, and how
// the reader treats missing, unknown and ill-typed members.
#include "platform/JsonFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Element type of the nested list in Sample. A list element read from JSON starts from these
// constructor values, so "part" and 1 in a result mean that the member was absent or refused.
struct Part {
    std::string label = "part";
    int32_t count = 1;
    void VisitFields(FieldVisitor& v) {
        v.Field("label", label);
        v.Field("count", count);
    }
};

// Resource reference with no fields beyond those of RefBase. The tests see it travel as a plain
// JSON string held in path.
struct Ref : RefBase {};

// One field of every kind, with constructor values the tests can tell from read values.
struct Sample {
    bool flag = true;
    int32_t i = 7;
    int64_t big = 8;
    float f = 0.5f;
    std::string s = "abc";
    std::vector<bool> flags{true};
    std::vector<std::string> names{"n"};
    Vec2 p2{1, 2};
    Vec3 p3{1, 2, 3};
    Color tint{1, 1, 1, 1};
    Ref ref;
    std::vector<Part> parts;
    // One visit serves both directions: ToJson writes through it and FromJson reads through it.
    // The order of the calls is the order of the written members, so kFull must list its members
    // in this same order or the text comparisons fail.
    void VisitFields(FieldVisitor& v) {
        v.Field("flag", flag);
        v.Field("i", i);
        v.Field("big", big);
        v.Field("f", f);
        v.Field("s", s);
        v.Field("flags", flags);
        v.Field("names", names);
        v.Field("p2", p2);
        v.Field("p3", p3);
        v.Field("tint", tint);
        v.Field("ref", ref);
        FieldList(v, "parts", parts);
    }
};

// Every member present and different from the constructor values.
const char* kFull =
    R"({"flag":false,"i":-12,"big":9000000000,"f":0.12,"s":"史莱姆","flags":[false,true],)"
    R"("names":["勇者","b"],"p2":[3.5,-1.0],"p3":[0.25,4.0,-2.0],"tint":"#FF800040",)"
    R"("ref":"Art/Enemy/Slime","parts":[{"label":"x","count":2},{"label":"y","count":3}]})";

// Reads kFull into a fresh Sample and expects no problems. A failed expectation does not stop the
// caller, which then goes on with whatever was read.
Sample ReadFull() {
    Sample s;
    EXPECT_TRUE(FromJson(nlohmann::json::parse(kFull), s).empty());
    return s;
}

TEST(JsonFieldsTest, WritesMembersInVisitOrderInShortestForm) {
    // Comparing the whole text also pins the number form: the float nearest 0.12 must come out as
    // 0.12, not with the extra digits it has as a double, and -1.0 must keep its decimal point.
    Sample s = ReadFull();
    // Also the proof that every field was read: the text comes back unchanged.
    EXPECT_EQ(ToJson(s).dump(), kFull);
}

// The round trip alone would miss a reader and a writer that are wrong in the same way, for
// instance with two swapped colour channels, so each field is checked here against a literal. The
// tint "#FF800040" gives the bytes 255, 128, 0 and 64, alpha last.
TEST(JsonFieldsTest, ReadsEveryKindOfField) {
    Sample s = ReadFull();
    EXPECT_FALSE(s.flag);
    EXPECT_EQ(s.i, -12);
    EXPECT_EQ(s.big, 9000000000LL);
    EXPECT_EQ(s.f, 0.12f);
    EXPECT_EQ(s.s, "史莱姆");
    EXPECT_EQ(s.flags, (std::vector<bool>{false, true}));
    EXPECT_EQ(s.names, (std::vector<std::string>{"勇者", "b"}));
    EXPECT_EQ(s.p2, Vec2(3.5f, -1));
    EXPECT_EQ(s.p3, Vec3(0.25f, 4, -2));
    EXPECT_EQ(s.tint.R8(), 255);
    EXPECT_EQ(s.tint.G8(), 128);
    EXPECT_EQ(s.tint.B8(), 0);
    EXPECT_EQ(s.tint.A8(), 64);
    EXPECT_EQ(s.ref.path, "Art/Enemy/Slime");
    ASSERT_EQ(s.parts.size(), 2u);
    EXPECT_EQ(s.parts[1].label, "y");
    EXPECT_EQ(s.parts[1].count, 3);
}

// Writes a float, parses the text and reads it back, expecting the same value for ordinary numbers
// as well as for the largest float and the smallest subnormal.
TEST(JsonFieldsTest, FloatsReadBackBitForBit) {
    struct One {
        float v = 0;
        void VisitFields(FieldVisitor& w) { w.Field("v", v); }
    };
    struct Case {
        float value;
        const char* text;  // null: only the round trip matters
    };
    const Case cases[] = {
        {0.2f, R"({"v":0.2})"},
        {0.12f, R"({"v":0.12})"},
        {1.0f, R"({"v":1.0})"},
        {-0.0f, R"({"v":-0.0})"},
        {1e-7f, R"({"v":1e-07})"},
        {std::numeric_limits<float>::max(), R"({"v":3.4028235e+38})"},
        {std::numeric_limits<float>::denorm_min(), nullptr},
        // Its shortest text, read as a double and then narrowed, lands one step off.
        {0x1.5c87fap-84f, nullptr},
    };
    for (const Case& c : cases) {
        One out{c.value};
        const std::string text = ToJson(out).dump();
        if (c.text) {
            EXPECT_EQ(text, c.text);
        }
        // 42 is none of the case values, so a field the reader skipped cannot pass for one it
        // read.
        One in{42};
        EXPECT_TRUE(FromJson(nlohmann::json::parse(text), in).empty()) << text;
        // -0.0f == 0.0f holds, so the comparison of values below would not notice a lost minus
        // sign.
        EXPECT_EQ(std::signbit(in.v), std::signbit(c.value)) << text;
        EXPECT_EQ(in.v, c.value) << text;
    }
}

// Member names match by exact case: "F" is unknown and leaves f at 0.5. The one element put into
// parts beforehand must survive, since a missing list member does not empty the list.
TEST(JsonFieldsTest, MissingMembersKeepValuesAndUnknownOnesAreIgnored) {
    Sample s;
    s.parts = {Part{}};
    EXPECT_TRUE(FromJson(nlohmann::json::parse(R"({"i":3,"notAField":[1,2],"F":1})"), s).empty());
    EXPECT_EQ(s.i, 3);
    Sample built;
    built.i = 3;
    built.parts = {Part{}};
    EXPECT_EQ(ToJson(s), ToJson(built));
}

// Each case replaces one member of kFull with a bad value and expects exactly one problem, that
// field at its constructor value and the others read as usual. A bad element rejects its whole
// list: ["a",{}] leaves names at ["n"], not at ["a"].
TEST(JsonFieldsTest, IllTypedMemberLeavesOnlyThatFieldAndNamesIt) {
    struct Case {
        const char* member;
        const char* value;
        const char* problem;
    };
    // Numbers are not converted when the kind or range is wrong: 1.0 is refused for an integer
    // though it is whole, and 1e300 is a valid double but too large for a float. The integer cases
    // lie one step outside the 32-bit range, at 2147483648 and -2147483649.
    const Case cases[] = {
        {"flag", "1", "flag: expected boolean, got integer"},
        {"i", R"("7")", "i: expected integer, got string"},
        {"i", "1.0", "i: expected integer, got float"},
        {"i", "2147483648", "i: integer 2147483648 out of 32-bit range"},
        {"i", "-2147483649", "i: integer -2147483649 out of 32-bit range"},
        {"big", "18446744073709551615", "big: integer 18446744073709551615 out of 64-bit range"},
        {"f", "true", "f: expected number in float range, got boolean"},
        {"f", "1e300", "f: expected number in float range, got float"},
        {"s", "null", "s: expected string, got null"},
        {"flags", "true", "flags: expected array, got boolean"},
        {"flags", "[true,0]", "flags[1]: expected boolean, got integer"},
        {"names", R"(["a",{}])", "names[1]: expected string, got object"},
        {"p2", "[1]", "p2: expected array of 2 numbers, got array"},
        {"p3", "[1,2,3,4]", "p3: expected array of 2 or 3 numbers, got array"},
        {"p3", R"([1,"2"])", "p3: expected array of 2 or 3 numbers, got array"},
        {"tint", R"("pink")",
         R"(tint: expected colour (#RRGGBB, #RRGGBBAA, a name or [r,g,b(,a)] of 0..1), got "pink")"},
        {"tint", "[1,2,0]",
         "tint: expected colour (#RRGGBB, #RRGGBBAA, a name or [r,g,b(,a)] of 0..1), got array"},
        {"ref", "3", "ref: expected string (resource path), got integer"},
        {"parts", "{}", "parts: expected array of objects, got object"},
    };
    const nlohmann::ordered_json full = nlohmann::ordered_json::parse(kFull);
    Sample built;
    const nlohmann::ordered_json defaults = ToJson(built);
    for (const Case& c : cases) {
        nlohmann::json doc = nlohmann::json::parse(kFull);
        doc[c.member] = nlohmann::json::parse(c.value);
        Sample s;
        EXPECT_EQ(FromJson(doc, s), std::vector<std::string>{c.problem}) << c.member << "=" << c.value;
        nlohmann::ordered_json expected = full;
        // Assigning to an existing key keeps its place in the ordered object, so the comparison
        // below still checks the member order too.
        expected[c.member] = defaults[c.member];
        EXPECT_EQ(ToJson(s), expected) << c.member << "=" << c.value;
    }
}

// Lists the forms the reader takes beyond the ones the writer produces, each with its written
// form. Colours come back as eight upper-case hex digits with alpha, FF if none was given; the
// alpha 0.5 is 127.5 of 255 and rounds up to 80. A two-number p3 gets z = 0 instead of keeping the
// constructor's 3.
TEST(JsonFieldsTest, AcceptedSpellings) {
    struct Case {
        const char* doc;
        const char* written;  // the fields concerned as the writer puts them
    };
    const Case cases[] = {
        {R"({"tint":"#00ff00"})", R"("#00FF00FF")"},
        {R"({"tint":"#11223344"})", R"("#11223344")"},
        {R"({"tint":"red"})", R"("#FF0000FF")"},
        {R"({"tint":"Gray"})", R"("#808080FF")"},
        {R"({"tint":"grey"})", R"("#808080FF")"},
        {R"({"tint":"orange"})", R"("#FFA500FF")"},
        {R"({"tint":"clear"})", R"("#00000000")"},
        {R"({"tint":[0,0,1]})", R"("#0000FFFF")"},
        {R"({"tint":[1,1,1,0.5]})", R"("#FFFFFF80")"},
        {R"({"p3":[5,6]})", "[5.0,6.0,0.0]"},
        {R"({"f":3})", "3.0"},
        {R"({"ref":null})", R"("")"},
        {R"({"i":2147483647})", "2147483647"},
        {R"({"i":-2147483648})", "-2147483648"},
    };
    for (const Case& c : cases) {
        const nlohmann::json doc = nlohmann::json::parse(c.doc);
        // Each document holds a single member, so the first key names the field to look up in the
        // written result.
        const std::string member = doc.begin().key();
        Sample s;
        EXPECT_TRUE(FromJson(doc, s).empty()) << c.doc;
        EXPECT_EQ(ToJson(s)[member].dump(), c.written) << c.doc;
    }
}

// The array in the document replaces the old list: four elements become three, and no "old" or 9
// shows through where a member is missing. A refused element still takes up its slot with
// constructor values, so indexes in the list and in the problem texts agree with those in the
// document.
TEST(JsonFieldsTest, NestedRecordsStartFromConstructorValuesAndPrefixProblems) {
    Sample s;
    s.parts = {Part{"old", 9}, Part{"old", 9}, Part{"old", 9}, Part{"old", 9}};
    const auto problems = FromJson(
        nlohmann::json::parse(R"({"parts":[{"count":5},7,{"label":"z","count":"x"}]})"), s);
    EXPECT_EQ(problems, (std::vector<std::string>{"parts[1]: expected object, got integer",
                                                  "parts[2].count: expected integer, got string"}));
    ASSERT_EQ(s.parts.size(), 3u);
    EXPECT_EQ(s.parts[0].label, "part");
    EXPECT_EQ(s.parts[0].count, 5);
    EXPECT_EQ(s.parts[1].label, "part");
    EXPECT_EQ(s.parts[1].count, 1);
    EXPECT_EQ(s.parts[2].label, "z");
    EXPECT_EQ(s.parts[2].count, 1);
}

// The top level must be an object. Even null is refused, though it is accepted as an empty ref
// inside one.
TEST(JsonFieldsTest, NonObjectDocumentIsOneProblemAndChangesNothing) {
    Sample built;
    for (const char* text : {"[1,2]", "3", R"("x")", "null"}) {
        Sample s;
        const auto problems = FromJson(nlohmann::json::parse(text), s);
        ASSERT_EQ(problems.size(), 1u) << text;
        // rfind with start position 0 can only match at the beginning, so this tests the prefix
        // and leaves the name of the found type open.
        EXPECT_EQ(problems[0].rfind("expected object, got ", 0), 0u) << problems[0];
        EXPECT_EQ(ToJson(s), ToJson(built)) << text;
    }
}

TEST(JsonFieldsTest, ReadsFromOrderedJsonToo) {
    Sample s;
    EXPECT_TRUE(FromJson(nlohmann::ordered_json::parse(kFull), s).empty());
    EXPECT_EQ(ToJson(s).dump(), kFull);
}

// JSON has no infinity, so the value is lost in writing. On reading, the null is reported and the
// field keeps its 2; a document with such a float therefore does not make the round trip.
TEST(JsonFieldsTest, NonFiniteFloatIsWrittenAsNullAndNotReadBack) {
    struct One {
        float v = 0;
        void VisitFields(FieldVisitor& w) { w.Field("v", v); }
    };
    One out{std::numeric_limits<float>::infinity()};
    const std::string text = ToJson(out).dump();
    EXPECT_EQ(text, R"({"v":null})");
    One in{2};
    EXPECT_EQ(FromJson(nlohmann::json::parse(text), in),
              std::vector<std::string>{"v: expected number in float range, got null"});
    EXPECT_EQ(in.v, 2);
}

}  // namespace
