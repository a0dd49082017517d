// The lifecycle order, deferred destruction and routines, pinned by a behaviour that records every call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Contacts.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace {

// Shared by all Recorders, so calls from different objects land in one sequence and their relative
// order can be checked.
std::vector<std::string> g_calls;

// Appends its tag and the step's name to g_calls for each step it overrides. There is no record of
// a contact ending; the tests see that only as missing Stay calls.
class Recorder : public Behaviour {
    TOWER_BEHAVIOUR(Recorder)
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { g_calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag_ + ".OnEnable"); }
    void OnDisable() override { g_calls.push_back(tag_ + ".OnDisable"); }
    void Start() override { g_calls.push_back(tag_ + ".Start"); }
    void Update(float) override { g_calls.push_back(tag_ + ".Update"); }
    void OnDestroy() override { g_calls.push_back(tag_ + ".OnDestroy"); }
    void OnTriggerEnter(Collider&) override { g_calls.push_back(tag_ + ".Enter"); }
    void OnTriggerStay(Collider&) override { g_calls.push_back(tag_ + ".Stay"); }

private:
    std::string tag_;
};

// Swapping leaves the record empty, so each check sees just the calls made since the previous
// Take.
std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(g_calls);
    return out;
}

using Calls = std::vector<std::string>;

// Each test starts with an empty record (a previous test's world records its own teardown).
class Lifecycle : public testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
};
using Routines = Lifecycle;
using ContactSteps = Lifecycle;
constexpr float kDt = 1.0f / 60.0f;

// Awake and OnEnable run inside AddComponent, and SetActive reports at once too, while Start and
// Update wait for Frame. All Starts come before the first Update. Switching the parent off and on
// reaches the child as well and repeats OnEnable, but not Awake.
TEST_F(Lifecycle, StepsRunInFrameOrderAndParentFirst) {
    World w;
    GameObject* parent = w.CreateObject("P");
    GameObject* child = w.CreateObject("C", parent);
    parent->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    EXPECT_EQ(Take(), (Calls{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));

    w.Frame(kDt);
    EXPECT_EQ(Take(), (Calls{"p.Start", "c.Start", "p.Update", "c.Update"}));

    parent->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"p.OnDisable", "c.OnDisable"}));
    w.Frame(kDt);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"p.OnEnable", "c.OnEnable"}));
}

// An object under an inactive parent is inactive itself, so even Awake is held back. Activating
// the parent runs Awake and OnEnable immediately; Start still waits for the next frame.
TEST_F(Lifecycle, CreationWaitsUntilTheObjectIsActive) {
    World w;
    GameObject* holder = w.CreateObject("H");
    holder->SetActive(false);
    GameObject* inner = w.CreateObject("I", holder);
    inner->AddComponent<Recorder>("i");
    w.Frame(kDt);
    EXPECT_TRUE(Take().empty());
    holder->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"i.Awake", "i.OnEnable"}));
    w.Frame(kDt);
    EXPECT_EQ(Take(), (Calls{"i.Start", "i.Update"}));
}

// The new behaviour wakes inside the running Update, but gets neither Start nor Update until the
// frame after.
TEST_F(Lifecycle, BehaviourCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        bool done = false;
        void Update(float) override {
            if (done) return;
            done = true;
            gameObject()->AddComponent<Recorder>("late");
        }
    };
    World w;
    w.CreateObject("S")->AddComponent<Spawner>();
    w.Frame(kDt);
    EXPECT_EQ(Take(), (Calls{"late.Awake", "late.OnEnable"}));
    w.Frame(kDt);
    EXPECT_EQ(Take(), (Calls{"late.Start", "late.Update"}));
}

// Destroy only marks the object: the next Frame still updates it and removes it at the end.
// OnDisable goes parent first, OnDestroy child first, so a parent still exists while its children
// clean up. After that frame the raw pointers dangle, and only the weak handles may be asked.
TEST_F(Lifecycle, DestructionIsDeferredChildrenFirstAndHandlesGoAbsent) {
    World w;
    GameObject* parent = w.CreateObject("P");
    GameObject* child = w.CreateObject("C", parent);
    parent->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    w.Frame(kDt);
    Take();
    WeakRef<GameObject> hp(parent), hc(child);
    w.Destroy(parent);
    EXPECT_TRUE(hp);
    EXPECT_EQ(parent->name, "P");  // still readable this frame
    w.Frame(kDt);
    EXPECT_EQ(Take(), (Calls{"p.Update", "c.Update", "p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_EQ(w.RootCount(), 0u);
}

// Here the behaviour is destroyed before its first frame: it gets no Start or Update, yet
// OnDisable and OnDestroy still run because it had been enabled.
TEST_F(Lifecycle, DestroyingOneBehaviourKeepsTheObject) {
    World w;
    GameObject* o = w.CreateObject("O");
    auto* a = o->AddComponent<Recorder>("a");
    o->AddComponent<Recorder>("b");
    Take();
    WeakRef<Behaviour> ha(a);
    w.Destroy(a);
    w.Frame(kDt);
    EXPECT_EQ(Take(), (Calls{"b.Start", "b.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ha);
    EXPECT_EQ(o->BehaviourCount(), 1u);
}

// Notes the frame number at the start and after each wait. Both parameters are references kept
// across the waits, so the vector and the world must outlive the routine.
Routine CountFrames(std::vector<uint64_t>& seen, World& w) {
    seen.push_back(w.frameCount());
    co_await NextFrame{};
    seen.push_back(w.frameCount());
    co_await Seconds{0.1f};
    seen.push_back(w.frameCount());
}

TEST_F(Routines, WaitsForFramesAndScaledTime) {
    World w;
    auto* b = w.CreateObject("R")->AddComponent<Recorder>("r");
    std::vector<uint64_t> seen;
    b->StartRoutine(CountFrames(seen, w));
    EXPECT_EQ(seen, (std::vector<uint64_t>{0}));  // runs at once up to its first wait
    w.Frame(kDt);
    EXPECT_EQ(seen, (std::vector<uint64_t>{0, 1}));
    for (int i = 0; i < 5; ++i) w.Frame(kDt);  // 0.1 s after frame 1 is frame 7
    EXPECT_EQ(seen.size(), 2u);
    w.Frame(kDt);
    EXPECT_EQ(seen, (std::vector<uint64_t>{0, 1, 7}));
    EXPECT_EQ(w.RoutineCount(), 0u);

    // The first of these frames ends the NextFrame wait, so after 12 frames only 11 half-speed
    // steps, about 0.092 s, have counted. The 13th completes the 0.1 s.
    w.timeScale = 0.5f;  // half speed: 0.1 s of game time takes 12 frames
    seen.clear();
    b->StartRoutine(CountFrames(seen, w));
    for (int i = 0; i < 12; ++i) w.Frame(kDt);
    EXPECT_EQ(seen.size(), 2u);
    w.Frame(kDt);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Routines, EndWithTheirObject) {
    World w;
    GameObject* o = w.CreateObject("R");
    auto* b = o->AddComponent<Recorder>("r");
    std::vector<uint64_t> seen;
    b->StartRoutine(CountFrames(seen, w));
    w.Destroy(o);
    w.Frame(kDt);  // resumed once in this frame's routine phase, then gone with the object
    w.Frame(kDt);
    for (int i = 0; i < 20; ++i) w.Frame(kDt);
    // One entry from StartRoutine and one from the frame that destroyed the object; the third, due
    // after 0.1 s, must not appear in the frames that follow.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(w.RoutineCount(), 0u);
}

// The radii add up to 0.8, so the colliders are apart at distance 2 and touch at 0.5. Both objects
// are told although only one is a trigger, and contact steps come before Update. Enter and Stay
// arrive in the same frame when a contact begins, and re-enabling the trigger counts as a new
// contact.
TEST_F(ContactSteps, BeginOnceThenStayEveryStep) {
    World w;
    GameObject* a = w.CreateObject("A");
    GameObject* b = w.CreateObject("B");
    a->AddComponent<Recorder>("a");
    b->AddComponent<Recorder>("b");
    auto* ca = a->AddComponent<Collider>();
    auto* cb = b->AddComponent<Collider>();
    cb->isTrigger = true;
    ca->radius = cb->radius = 0.4f;
    b->localPosition = {2, 0, 0};
    w.Frame(kDt);
    Take();
    b->localPosition = {0.5f, 0, 0};
    w.Frame(kDt);
    EXPECT_EQ(Take(), (Calls{"a.Enter", "b.Enter", "a.Stay", "b.Stay", "a.Update", "b.Update"}));
    w.Frame(kDt);
    EXPECT_EQ(Take(), (Calls{"a.Stay", "b.Stay", "a.Update", "b.Update"}));
    cb->SetEnabled(false);  // a disabled trigger touches nothing
    w.Frame(kDt);
    EXPECT_EQ(Take(), (Calls{"a.Update", "b.Update"}));
    cb->SetEnabled(true);
    w.Frame(kDt);
    EXPECT_EQ(Take(), (Calls{"a.Enter", "b.Enter", "a.Stay", "b.Stay", "a.Update", "b.Update"}));

    cb->isTrigger = false;  // two solid colliders make no contact
    w.Frame(kDt);
    EXPECT_EQ(Take(), (Calls{"a.Update", "b.Update"}));
}

// World positions apply the parent's scale before its offset: b is at 1 + 2 * 1 = 3 in x and 2 in
// y. Passing true to SetParent keeps the world position, so deep stays at (3, 2, 0) under its new
// parent.
TEST(Objects, FindByPathAndSiblingOrder) {
    World w;
    GameObject* root = w.CreateObject("Root");
    GameObject* a = w.CreateObject("A", root);
    GameObject* b = w.CreateObject("B", root);
    GameObject* deep = w.CreateObject("Deep", b);
    EXPECT_EQ(root->Find("B/Deep"), deep);
    EXPECT_EQ(root->Find("B/Missing"), nullptr);
    EXPECT_EQ(deep->PathFrom(root), "B/Deep");
    a->SetAsLastSibling();
    EXPECT_EQ(root->Child(0), b);
    EXPECT_EQ(root->Child(1), a);
    root->localPosition = {1, 2, 0};
    root->localScale = {2, 2, 1};
    b->localPosition = {1, 0, 0};
    EXPECT_EQ(b->Position(), Vec3(3, 2, 0));
    deep->SetParent(a, true);
    EXPECT_EQ(deep->Position(), Vec3(3, 2, 0));
    EXPECT_EQ(a->ChildCount(), 1u);
}

}  // namespace
