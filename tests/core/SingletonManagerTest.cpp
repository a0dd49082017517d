// The one-instance rule of services: lookup on demand, registration, second instances and
// replacement of a service whose object has gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SingletonManager.h"
#include "platform/World.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
std::vector<std::string> g_calls;

// Records its creation step after the base step, so a test sees both the registration outcome
// and that the subclass's own work ran.
class ProbeService : public SingletonManager<ProbeService> {
    TOWER_BEHAVIOUR(ProbeService)
public:
    explicit ProbeService(std::string t = "made") : tag(std::move(t)) {}
    std::string tag;
    void Awake() override {
        SingletonManager::Awake();
        g_calls.push_back(tag + (IsRegistered() ? ":registered" : ":second"));
    }
};

class Bystander : public Behaviour {
    TOWER_BEHAVIOUR(Bystander)
};

class CoreSingletons : public testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
};

TEST_F(CoreSingletons, LookupCreatesOneObjectNamedAfterTheClassOnce) {
    World w;
    ProbeService* s = ProbeService::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(w.RootCount(), 1u);
    EXPECT_EQ(s->gameObject()->name, "ProbeService");
    // The creation step already ran when the lookup returned.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"made:registered"}));

    EXPECT_EQ(ProbeService::Instance(), s);
    EXPECT_EQ(w.RootCount(), 1u);
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(CoreSingletons, LookupIgnoresAnInactiveCarrierWhichIsRemovedWhenItWakes) {
    World w;
    GameObject* off = w.CreateObject("Off");
    off->SetActive(false);
    off->AddComponent<ProbeService>("sleeping");
    EXPECT_TRUE(g_calls.empty());

    ProbeService* s = ProbeService::Instance();
    EXPECT_EQ(s->tag, "made");
    EXPECT_EQ(w.RootCount(), 2u);

    WeakRef<GameObject> hOff(off);
    off->SetActive(true);
    EXPECT_EQ(g_calls.back(), "sleeping:second");
    w.Frame(kDt);
    EXPECT_FALSE(hOff);
    EXPECT_EQ(ProbeService::Instance(), s);
}

TEST_F(CoreSingletons, SecondInstanceIsRemovedWithItsObjectOrAloneByIsDes) {
    struct Case {
        bool isDes;
        bool objectSurvives;
    };
    for (Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.isDes ? "isDes true" : "isDes false");
        g_calls.clear();
        World w;
        ProbeService* first = w.CreateObject("A")->AddComponent<ProbeService>("first");
        GameObject* b = w.CreateObject("B");
        GameObject* child = w.CreateObject("BChild", b);
        Behaviour* bystander = b->AddComponent<Bystander>();
        auto made = std::make_unique<ProbeService>("second");
        made->isDes = c.isDes;
        ProbeService* second = made.get();
        b->AddBehaviour(std::move(made));
        WeakRef<GameObject> hb(b), hChild(child);
        WeakRef<Behaviour> hSecond(second), hBystander(bystander);

        // The subclass's own creation work runs on the second instance too.
        EXPECT_EQ(g_calls, (std::vector<std::string>{"first:registered", "second:second"}));
        EXPECT_EQ(ProbeService::Instance(), first);
        w.Frame(kDt);
        EXPECT_EQ(ProbeService::Instance(), first);
        EXPECT_FALSE(hSecond);
        EXPECT_EQ(static_cast<bool>(hb), c.objectSurvives);
        EXPECT_EQ(static_cast<bool>(hChild), c.objectSurvives);
        EXPECT_EQ(static_cast<bool>(hBystander), c.objectSurvives);
    }
}

TEST_F(CoreSingletons, DestroyedServiceIsReplacedByTheNextOneCreated) {
    World w;
    ProbeService* old = ProbeService::Instance();
    WeakRef<ProbeService> hOld(old);
    w.Destroy(old->gameObject());
    // Until the end of the frame the object is alive and still the service.
    EXPECT_EQ(ProbeService::Instance(), old);
    w.Frame(kDt);
    EXPECT_FALSE(hOld);

    ProbeService* next = w.CreateObject("Floor")->AddComponent<ProbeService>("next");
    EXPECT_EQ(g_calls.back(), "next:registered");
    EXPECT_EQ(ProbeService::Instance(), next);
}

TEST_F(CoreSingletons, LookupAfterDestructionCreatesAFreshService) {
    World w;
    ProbeService* old = ProbeService::Instance();
    old->tag = "old";
    WeakRef<ProbeService> hOld(old);
    w.Destroy(old->gameObject());
    w.Frame(kDt);
    ASSERT_FALSE(hOld);

    ProbeService* fresh = ProbeService::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->tag, "made");
    EXPECT_EQ(fresh->gameObject()->name, "ProbeService");
    EXPECT_EQ(w.RootCount(), 1u);
}

TEST_F(CoreSingletons, AFreshWorldGetsFreshServices) {
    {
        World first;
        ProbeService::Instance()->tag = "first world";
    }
    World second;
    ProbeService* s = ProbeService::Instance();
    EXPECT_EQ(&s->world(), &second);
    EXPECT_EQ(s->tag, "made");
}

}  // namespace

namespace {

// A floor being left goes only at the end of its frame; the next floor's service, created before
// that, takes over instead of standing aside as a second instance.
TEST_F(CoreSingletons, AServiceOnItsWayOutGivesWayToItsSuccessor) {
    World w;
    GameObject* oldFloor = w.CreateObject("Old");
    ProbeService* old = oldFloor->AddComponent<ProbeService>("old");
    w.Destroy(oldFloor);
    GameObject* newFloor = w.CreateObject("New");
    ProbeService* fresh = newFloor->AddComponent<ProbeService>("new");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"old:registered", "new:registered"}));
    EXPECT_EQ(ProbeService::Instance(), fresh);
    EXPECT_NE(old, fresh);
    w.Frame(kDt);
    EXPECT_EQ(ProbeService::Instance(), fresh);
    EXPECT_EQ(w.RootCount(), 1u);
}

}  // namespace
