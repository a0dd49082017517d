// Lifecycle holes the world closes: the current world after out-of-order destruction, OnDestroy
// only for behaviours that woke, and the debug guards against re-entering a frame or changing a
// list while the world walks it (with the legal paths that must not trip them).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
std::vector<std::string> g_calls;

class Tracker : public Behaviour {
public:
    explicit Tracker(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { g_calls.push_back(tag_ + ".Awake"); }
    void OnDestroy() override { g_calls.push_back(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
};

// Runs its functions from the hooks, to try what a behaviour may do from each of them.
class Doer : public Behaviour {
public:
    std::function<void(Doer&)> onUpdate, onDestroy, onAwake;
    void Awake() override {
        if (onAwake) onAwake(*this);
    }
    void Update(float) override {
        if (auto f = std::exchange(onUpdate, nullptr)) f(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
};

std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(g_calls);
    return out;
}

using Calls = std::vector<std::string>;

TEST(WorldCurrent, IsTheNewestLiveWorldWhateverOrderWorldsGoIn) {
    ASSERT_EQ(World::Current(), nullptr);
    {
        auto a = std::make_unique<World>();
        auto b = std::make_unique<World>();
        auto c = std::make_unique<World>();
        EXPECT_EQ(World::Current(), c.get());
        b.reset();  // out of order: the middle one first
        EXPECT_EQ(World::Current(), c.get());
        c.reset();
        EXPECT_EQ(World::Current(), a.get()) << "not the destroyed middle world";
        auto d = std::make_unique<World>();
        a.reset();
        EXPECT_EQ(World::Current(), d.get());
        d.reset();
    }
    EXPECT_EQ(World::Current(), nullptr);

    // The first-made world going first left the newer one naming a destroyed world as its previous.
    auto first = std::make_unique<World>();
    auto second = std::make_unique<World>();
    first.reset();
    second.reset();
    EXPECT_EQ(World::Current(), nullptr);
}

TEST(WorldDestruction, OnDestroyOnlyForBehavioursThatWokeInEveryPath) {
    g_calls.clear();
    auto w = std::make_unique<World>();
    GameObject* live = w->CreateObject("Live");
    GameObject* hidden = w->CreateObject("Hidden", live);
    hidden->SetActive(false);
    live->AddComponent<Tracker>("live");
    hidden->AddComponent<Tracker>("hidden");
    Behaviour* lone = hidden->AddComponent<Tracker>("lone");
    EXPECT_EQ(Take(), (Calls{"live.Awake"}));

    // One behaviour of a hidden object, alone.
    w->Destroy(lone);
    w->Frame(kDt);
    EXPECT_TRUE(Take().empty());

    // A whole tree in a frame: only the woken one.
    w->Destroy(live);
    w->Frame(kDt);
    EXPECT_EQ(Take(), (Calls{"live.OnDestroy"}));

    // The world's own teardown.
    GameObject* other = w->CreateObject("Other");
    other->AddComponent<Tracker>("awake");
    GameObject* off = w->CreateObject("Off", other);
    off->SetActive(false);
    off->AddComponent<Tracker>("asleep");
    Take();
    w.reset();
    EXPECT_EQ(Take(), (Calls{"awake.OnDestroy"}));
}

TEST(WorldDestruction, ARootMadeDuringTeardownIsTornDownOnceAndEveryOldRootOnce) {
    g_calls.clear();
    auto w = std::make_unique<World>();
    w->CreateObject("A")->AddComponent<Tracker>("a");
    Doer* d = w->CreateObject("B")->AddComponent<Doer>();
    d->onDestroy = [](Doer& self) { self.world().CreateObject("Late")->AddComponent<Tracker>("late"); };
    Take();
    w.reset();
    EXPECT_EQ(Take(), (Calls{"late.Awake", "late.OnDestroy", "a.OnDestroy"}));
}

TEST(WorldGuards, LegalChangesDuringAFrameDoNotTripTheGuards) {
    g_calls.clear();
    World w;
    GameObject* keep = w.CreateObject("Keep");
    Doer* d = keep->AddComponent<Doer>();
    GameObject* doomed = w.CreateObject("Doomed", keep);
    doomed->AddComponent<Tracker>("doomed");
    d->onUpdate = [doomed](Doer& self) {
        World& world = self.world();
        // Create, attach, re-parent and destroy during the per-frame step.
        GameObject* made = world.CreateObject("Made", self.gameObject());
        made->AddComponent<Tracker>("made");
        made->SetParent(nullptr, true);
        world.Destroy(doomed);
        world.Destroy(made);
    };
    // Awake adding a behaviour to its own object and a child under it, while a tree is adopted.
    std::unique_ptr<GameObject> laterTree = w.NewDetached("Later");
    GameObject* later = laterTree.get();
    laterTree->AddComponent<Doer>()->onAwake = [](Doer& self) {
        self.gameObject()->AddComponent<Tracker>("extra");
        self.world().CreateObject("Part", self.gameObject());
    };
    w.Adopt(std::move(laterTree), nullptr);
    // A destruction step that destroys more, elsewhere, and makes a new root.
    GameObject* chain = w.CreateObject("Chain");
    chain->AddComponent<Doer>()->onDestroy = [keep](Doer& self) {
        self.world().Destroy(keep);
        self.world().CreateObject("Elsewhere");
    };
    w.Destroy(chain);
    Take();
    w.Frame(kDt);
    w.Frame(kDt);
    EXPECT_EQ(Take(), (Calls{"made.Awake", "doomed.OnDestroy", "made.OnDestroy"}));
    EXPECT_EQ(later->ChildCount(), 1u);
    EXPECT_EQ(later->BehaviourCount(), 2u);
    EXPECT_NE(w.FindActive("Elsewhere"), nullptr);
    EXPECT_EQ(w.FindActive("Keep"), nullptr);
}

#ifndef NDEBUG
TEST(WorldGuardsDeathTest, ReenteringAFrameOrChangingAWalkedListStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            World w;
            w.CreateObject("R")->AddComponent<Doer>()->onUpdate = [](Doer& self) { self.world().Frame(kDt); };
            w.Frame(kDt);
            w.Frame(kDt);
        },
        "inside a frame");
    EXPECT_DEATH(
        {
            World w;
            GameObject* parent = w.CreateObject("P");
            GameObject* first = w.CreateObject("First", parent);
            w.CreateObject("Second", parent);
            // The first child's destruction step moves its sibling out of the list being walked.
            first->AddComponent<Doer>()->onDestroy = [parent](Doer&) { parent->Child(1)->SetParent(nullptr, false); };
            w.Destroy(parent);
            w.Frame(kDt);
        },
        "walks them");
    EXPECT_DEATH(
        {
            World w;
            GameObject* o = w.CreateObject("O");
            o->AddComponent<Doer>()->onDestroy = [](Doer& self) { self.gameObject()->AddComponent<Tracker>("late"); };
            w.Destroy(o);
            w.Frame(kDt);
        },
        "walks them");
}
#endif

}  // namespace
