// Object pools and loading by path: reuse in creation order, where new and reused instances go,
// templates sharing a name, and entries whose instance went with another object.
#include <gtest/gtest.h>

#include "core/PoolManager.h"
#include "core/ResManager.h"
#include "core/SceneFixture.h"

namespace {

using testkit::kDt;

// Both templates carry the name "Spark" but sit at different paths, so a test can tell whether a
// pool goes by name or by path.
class CorePools : public testkit::TempDirs {
protected:
    void SetUp() override {
        // The base step must come first: it creates the content root that WriteContent writes into
        // and points Resources at it.
        TempDirs::SetUp();
        // The non-zero position lets a test see whether an instance kept the template's place;
        // "Tail" below exists only in the second template.
        WriteContent("Fx/Spark", nlohmann::json::parse(R"({"name": "Spark", "pos": [1, 2, 0]})"));
        WriteContent("Fx2/Spark", nlohmann::json::parse(R"({"name": "Spark", "children": [{"name": "Tail"}]})"));
    }
    std::shared_ptr<Template> Spark() { return ResManager::LoadObj<Template>("Fx/Spark"); }
    // Counts the entries held by the pool, shown or hidden, so a reuse leaves it unchanged and a
    // new instance adds one.
    size_t Made() { return PoolManager::Instance()->pools["Spark"].list.size(); }
};

TEST_F(CorePools, HiddenInstancesAreReusedInCreationOrder) {
    World w;
    PoolManager* pm = PoolManager::Instance();
    GameObject* a = pm->GetPool(Spark());
    GameObject* b = pm->GetPool(Spark());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b) << "nothing was hidden, so the second request makes a second instance";
    EXPECT_EQ(Made(), 2u);

    // Hidden in the other order: reuse still follows the order of creation.
    b->SetActive(false);
    a->SetActive(false);
    // Here a was hidden last yet comes back first; a pool that went by the time of hiding would
    // return b.
    EXPECT_EQ(pm->GetPool(Spark()), a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(pm->GetPool(Spark()), b);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(Made(), 2u);

    // Both entries are showing again, so nothing can be reused and a third is made.
    GameObject* c = pm->GetPool(Spark());
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(Made(), 3u);
}

TEST_F(CorePools, NewInstanceGoesUnderTheParentOrThePoolObjectKeepingItsWorldPosition) {
    World w;
    PoolManager* pm = PoolManager::Instance();
    GameObject* holder = w.CreateObject("Holder");
    // The offset separates the two readings of the template's position: taken as local under the
    // holder it would give (11, 2, 0), while the test wants (1, 2, 0) in the world.
    holder->localPosition = {10, 0, 0};
    struct Case {
        const char* what;
        GameObject* parent;
        GameObject* expectedParent;
    };
    for (Case c : {Case{"no parent", nullptr, pm->gameObject()}, Case{"holder", holder, holder}}) {
        SCOPED_TRACE(c.what);
        // The instance from the first round is never hidden, so the second round also gets a new
        // one and its parent argument counts.
        GameObject* o = pm->GetPool(Spark(), c.parent);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->parent(), c.expectedParent);
        EXPECT_EQ(o->Position(), Vec3(1, 2, 0));
    }
}

TEST_F(CorePools, ReusedInstanceStaysWhereItWasWhateverParentIsAsked) {
    World w;
    PoolManager* pm = PoolManager::Instance();
    GameObject* other = w.CreateObject("Other");
    GameObject* a = pm->GetPool(Spark());
    // Differs from the template's (1, 2, 0), so a reset on reuse would show.
    a->SetPosition({5, 6, 0});
    a->SetActive(false);
    EXPECT_EQ(pm->GetPool(Spark(), other), a);
    EXPECT_EQ(a->parent(), pm->gameObject());
    EXPECT_EQ(a->Position(), Vec3(5, 6, 0));
    EXPECT_EQ(other->ChildCount(), 0u);
}

TEST_F(CorePools, TemplatesWithTheSameNameShareThePoolOfTheFirst) {
    World w;
    PoolManager* pm = PoolManager::Instance();
    std::shared_ptr<Template> second = ResManager::LoadObj<Template>("Fx2/Spark");
    ASSERT_NE(second, nullptr);
    // The order of these requests matters, not the order of loading: Fx2/Spark was loaded earlier,
    // but Fx/Spark is the first one handed to the pool.
    GameObject* first = pm->GetPool(Spark());
    GameObject* fromSecond = pm->GetPool(second);
    EXPECT_EQ(pm->pools.size(), 1u);
    EXPECT_EQ(Made(), 2u);
    EXPECT_EQ(fromSecond->Find("Tail"), nullptr) << "made from the template registered first";
    EXPECT_EQ(fromSecond->Position(), first->Position());
}

TEST_F(CorePools, LoadingAMissingOrWrongKindResourceGivesNone) {
    World w;
    EXPECT_EQ(ResManager::LoadObj<Template>("Fx/Nothing"), nullptr);
    // The path does hold a resource, but a template, so asking for it as a Picture gives null.
    EXPECT_EQ(ResManager::LoadObj<Picture>("Fx/Spark"), nullptr);
    EXPECT_NE(ResManager::LoadObj<Template>("UI/Tip/InfoSlot"), nullptr) << "built-in content stays reachable";
    EXPECT_EQ(PoolManager::Instance()->GetPool(nullptr), nullptr);
}

TEST_F(CorePools, EntriesGoingWithAnotherObjectAreNeverHandedOutAndLeaveTheList) {
    World w;
    PoolManager* pm = PoolManager::Instance();
    GameObject* floor = w.CreateObject("Floor");
    GameObject* onFloor = pm->GetPool(Spark(), floor);
    // Hiding makes the entry a candidate for reuse, so only its doomed parent can keep it from
    // being handed out.
    onFloor->SetActive(false);
    w.Destroy(floor);

    // Same frame: the hidden entry is still alive but goes with its floor at the end of it.
    GameObject* got = pm->GetPool(Spark());
    EXPECT_NE(got, onFloor);
    // A weak reference can be tested after the frame even if the object has gone; the raw pointer
    // could not.
    WeakRef<GameObject> hGot(got);
    w.Frame(kDt);
    ASSERT_TRUE(hGot) << "the instance handed out must outlive the frame";
    EXPECT_EQ(got->parent(), pm->gameObject());

    got->SetActive(false);
    EXPECT_EQ(pm->GetPool(Spark()), got);
    // Two instances were made, onFloor and got; only got is still listed.
    EXPECT_EQ(Made(), 1u) << "the dead entry has been dropped";
}

}  // namespace
