// Copies of live objects: the field tape against the text form it stands in for, and copies of
// a tree that hold every kind of field, references inside and outside the tree among them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/FieldTape.h"
#include "platform/Instantiate.h"
#include "platform/JsonFields.h"
#include "platform/Log.h"
#include "platform/Picture.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "platform/World.h"

namespace {

struct Entry {
    int32_t n = 0;
    std::string label;
    ObjectRef target;
    void VisitFields(FieldVisitor& v) {
        v.Field("n", n);
        v.Field("label", label);
        v.Field("target", target);
    }
};

// One field of every kind, a list of records with references, and a field visited through a
// temporary (as a class does for a setting it keeps as an enumeration).
class AllFields : public Behaviour {
    TOWER_BEHAVIOUR(AllFields)
public:
    enum class Side { Left, Right } side = Side::Left;
    bool flag = false;
    int32_t i32 = 0;
    int64_t i64 = 0;
    float f = 0, notANumber = 2;
    std::string text;
    std::vector<bool> bits;
    std::vector<std::string> words;
    Vec2 v2;
    Vec3 v3;
    Color color;
    ObjectRef inside, root, outside, none;
    PictureRef picture;
    std::vector<Entry> entries;
    void VisitFields(FieldVisitor& v) override {
        v.Field("flag", flag);
        v.Field("i32", i32);
        v.Field("i64", i64);
        v.Field("f", f);
        v.Field("notANumber", notANumber);
        v.Field("text", text);
        v.Field("bits", bits);
        v.Field("words", words);
        v.Field("v2", v2);
        v.Field("v3", v3);
        v.Field("color", color);
        v.Field("inside", inside);
        v.Field("root", root);
        v.Field("outside", outside);
        v.Field("none", none);
        v.Field("picture", picture);
        FieldList(v, "entries", entries);
        std::string s = side == Side::Left ? "left" : "right";
        v.Field("side", s);
        side = s == "right" ? Side::Right : Side::Left;
    }
};
REGISTER_BEHAVIOUR(AllFields);

// Names a field only on every other object made: a visit the tape cannot follow.
class Moody : public Behaviour {
    TOWER_BEHAVIOUR(Moody)
public:
    inline static int made = 0;
    const bool odd = (made++ % 2) == 1;
    int32_t a = 0, b = 0;
    void VisitFields(FieldVisitor& v) override {
        if (odd) v.Field("b", b);
        v.Field("a", a);
        if (!odd) v.Field("b", b);
    }
};
REGISTER_BEHAVIOUR(Moody);

std::string Fields(Behaviour& b) { return ToJson(b).dump(); }

// What a copy of `b` was before copies took their values from a tape: the text form of its
// fields read into a new behaviour of its class.
std::string ThroughText(Behaviour& b) {
    std::unique_ptr<Behaviour> fresh = Registry::Create(b.TypeName());
    FromJson(nlohmann::json(ToJson(b)), *fresh);
    return Fields(*fresh);
}

class CloneTest : public testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
};

TEST_F(CloneTest, TapeGivesEveryFieldKindItsValueAndRefusesAnotherVisit) {
    AllFields a;
    a.flag = true;
    a.i32 = -7;
    a.i64 = int64_t{1} << 40;
    a.f = 0.1f;
    a.text = "勇者";
    a.bits = {true, false, true};
    a.words = {"甲", "", "c"};
    a.v2 = {1.5f, -2};
    a.v3 = {3, 4, 5};
    a.color = {0.2f, 0.4f, 0.6f, 0.8f};
    a.picture.path = "Art/Hero";
    a.entries = {{1, "one", {}}, {2, "two", {}}};
    a.entries[1].target.path = "A/B";
    a.side = AllFields::Side::Right;
    const FieldTape tape = FieldTape::Record(a);
    AllFields b;
    b.entries = {{9, "stale", {}}, {9, "stale", {}}, {9, "stale", {}}};
    std::vector<RefBase*> refs;
    ASSERT_TRUE(tape.Play(b, &refs));
    EXPECT_EQ(Fields(b), Fields(a));
    EXPECT_EQ(b.side, AllFields::Side::Right);  // set through the temporary
    EXPECT_EQ(b.color, a.color);                // exact, not through the colour's text
    ASSERT_EQ(b.entries.size(), 2u);
    EXPECT_EQ(b.entries[1].target.path, "A/B");
    // The reference fields met, in visit order: five of the class, one per list entry.
    ASSERT_EQ(refs.size(), 7u);
    EXPECT_EQ(refs[0], &b.inside);
    EXPECT_EQ(refs[4], &b.picture);
    EXPECT_EQ(refs[6], &b.entries[1].target);

    Moody even, odd;
    ASSERT_NE(even.odd, odd.odd);
    EXPECT_FALSE(FieldTape::Record(even).Play(odd));
    EXPECT_FALSE(FieldTape::Record(a).Play(even));
}

TEST_F(CloneTest, CopiesMatchTheTextFormAndPointIntoThemselves) {
    World w;
    GameObject* list = w.CreateObject("List", nullptr);
    GameObject* outside = w.CreateObject("Outside", nullptr);
    GameObject* row = w.CreateObject("Row", list);
    row->rect = std::make_unique<UiRect>();
    row->rect->size = {300, 110};
    row->localPosition = {1, 2, 3};
    row->alpha = 0.5f;
    w.CreateObject("Icon", row);
    GameObject* second = w.CreateObject("Icon", row);  // same name as its sibling
    GameObject* hidden = w.CreateObject("Hidden", second);
    hidden->SetActive(false);
    auto* a = second->AddComponent<AllFields>();
    a->flag = true;
    a->i32 = 42;
    a->i64 = -(int64_t{1} << 50);
    a->f = 1.0f / 3;
    a->notANumber = std::numeric_limits<float>::quiet_NaN();  // the text form has none: the default stays
    a->text = "存档 7";
    a->bits = {false, true};
    a->words = {"x", "羊"};
    a->v2 = {0.25f, 8};
    a->v3 = {-1, 0, 1e-7f};
    a->color = {0.5f, 0.3f, 1, 0.1f};  // between the text form's steps: copies get the stepped value
    a->inside = ObjectRef{};
    a->inside.target = hidden;
    a->root.target = row;
    a->outside.target = outside;
    a->picture.path = "Art/Hero";
    a->entries = {{5, "e", {}}, {6, "f", {}}};
    a->entries[1].target.target = second;
    a->side = AllFields::Side::Right;
    a->SetEnabled(false);
    second->AddComponent<Moody>()->a = 3;
    const std::string expected = ThroughText(*a);

    std::vector<GameObject*> copies = CloneMany(w, *row, list, 3);
    copies.push_back(Clone(w, *row, list));
    ASSERT_EQ(list->ChildCount(), 5u);
    for (size_t k = 0; k < copies.size(); ++k) {
        GameObject* c = copies[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(c->parent(), list);
        EXPECT_EQ(c->SiblingIndex(), static_cast<int>(k + 1));
        ASSERT_TRUE(c->rect);
        EXPECT_EQ(c->rect->size.x, 300);
        EXPECT_EQ(c->localPosition.z, 3);
        EXPECT_EQ(c->alpha, 0.5f);
        ASSERT_EQ(c->ChildCount(), 2u);
        GameObject* icon = c->Child(1);
        ASSERT_EQ(icon->ChildCount(), 1u);
        EXPECT_FALSE(icon->Child(0)->activeSelf());
        auto* b = icon->GetComponent<AllFields>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(Fields(*b), expected);
        EXPECT_EQ(ColorToHex(b->color), ColorToHex(a->color));
        EXPECT_NE(b->color, a->color);
        EXPECT_EQ(b->notANumber, 2);
        EXPECT_FALSE(b->enabled());
        EXPECT_EQ(b->side, AllFields::Side::Right);
        // Inside the copied tree: the copy's own objects, the second "Icon" and not the first.
        EXPECT_EQ(b->inside.get(), icon->Child(0));
        EXPECT_EQ(b->root.get(), c);
        EXPECT_EQ(b->entries[1].target.get(), icon);
        EXPECT_EQ(b->outside.get(), outside);
        EXPECT_EQ(b->none.get(), nullptr);
        ASSERT_TRUE(b->picture);
        EXPECT_EQ(b->picture.get()->path(), "Art/Hero");
        auto* m = icon->GetComponent<Moody>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->a, 3);
    }
    // Every copy is a tree of its own.
    copies[0]->Child(1)->GetComponent<AllFields>()->text = "changed";
    EXPECT_EQ(copies[1]->Child(1)->GetComponent<AllFields>()->text, "存档 7");
    EXPECT_EQ(a->text, "存档 7");
    EXPECT_TRUE(CloneMany(w, *row, list, 0).empty());
}

}  // namespace
