// Bushes, rubble and ice on a test floor: what cuts, breaks and shatters them, what a finished
// one leaves in the record and on the grid, and that it stays gone on the next visit.
#include <gtest/gtest.h>

#include "floors/FloorFixture.h"
#include "items/GrassItem.h"
#include "items/GroundObjItem.h"
#include "items/IceObjItem.h"
#include "platform/Collider.h"
#include "platform/Instantiate.h"

namespace {

using testkit::TestMap;

class BreakableHazards : public testkit::FloorTest {
protected:
    // Floor 7, 6 x 3: bush (1, 1), rubble beside it (2, 1), ice (4, 1), rubble alone (4, 2).
    void Enter() {
        TestMap m;
        m.roomId = 7;
        m.w = 6;
        m.objects = {{"speStopItemParent", "Bush", "Bush", 1, 1},
                     {"speStopItemParent", "Rubble", "Rubble", 2, 1},
                     {"speStopItemParent", "IceBlock", "Ice", 4, 1},
                     {"speStopItemParent", "Rubble", "Far", 4, 2},
                     {"stairParent", "DownStair", "DownStair", 0, 0}};
        m.upDoor = "";
        WriteMap(m);
        StartQuiet();
        EnterFloor(7);
        ASSERT_EQ(CurrentRoom(), 7);
    }
    GameObject* Spe(const char* name) { return Object(std::string("speStopItemParent/") + name); }
    // At the cell: the bomb's own explosion when `withBomb`, else a plain trigger of the same reach.
    GameObject* Blast(int x, int y, bool withBomb) {
        GameObject* o = nullptr;
        InFrame([&] {
            if (withBomb) {
                std::shared_ptr<Template> t = Resources::Instance().LoadTemplate("Templates/BombExplosion");
                ASSERT_NE(t, nullptr);
                o = Instantiate(*World::Current(), t.get(), nullptr);
            } else {
                o = World::Current()->CreateObject("Blast");
                auto* c = o->AddComponent<Collider>();
                c->isTrigger = true;
                c->radius = 0.4f;
            }
            o->SetPosition({static_cast<float>(x), static_cast<float>(y), 0});
        });
        return o;
    }
};

TEST_F(BreakableHazards, OnlyAnExplosionCutsTheBushAndItsFallBreaksTheRubbleBesideIt) {
    Enter();
    ASSERT_EQ(Room()->data.speStopItemData, std::vector<bool>(4, true));
    EXPECT_EQ(TypeAt(1, 1), AStarType::Stop);

    GameObject* plain = Blast(1, 1, false);
    Step(3);
    EXPECT_FALSE(Spe("Bush")->GetComponent<GrassItem>()->IsFinished()) << "a trigger without BombAttack does nothing";
    InFrame([&] { World::Current()->Destroy(plain); });

    Blast(1, 1, true);
    Step(2);
    auto* bush = Spe("Bush")->GetComponent<GrassItem>();
    EXPECT_TRUE(bush->IsFinished());
    EXPECT_TRUE(Spe("Bush")->activeSelf()) << "shown while its fall plays";
    EXPECT_FALSE(Room()->data.speStopItemData[0]);
    EXPECT_EQ(TypeAt(1, 1), AStarType::Run);
    EXPECT_EQ(WeightAt(1, 1), 0);

    StepSeconds(1.0f);
    EXPECT_FALSE(Spe("Bush")->activeSelf()) << "its end animation hides it";
    EXPECT_FALSE(Spe("Rubble")->activeSelf()) << "the falling bush broke the rubble beside it";
    EXPECT_EQ(TypeAt(2, 1), AStarType::Run);
    EXPECT_EQ(Room()->data.speStopItemData, (std::vector<bool>{false, false, true, true})) << "the ice and the rubble out of reach stay";
    EXPECT_EQ(TypeAt(4, 2), AStarType::Stop);

    // Left and entered again: the record keeps them gone.
    InFrame([&] { Room()->Save(); });
    EnterFloor(7);
    EXPECT_FALSE(Spe("Bush")->activeSelf());
    EXPECT_FALSE(Spe("Rubble")->activeSelf());
    EXPECT_TRUE(Spe("Ice")->activeSelf());
    EXPECT_EQ(TypeAt(1, 1), AStarType::Run);
    EXPECT_EQ(TypeAt(4, 1), AStarType::Stop);
}

TEST_F(BreakableHazards, BreakShattersTheIceOnceAndLeavesABlockThatIsAlreadyGoneAlone) {
    Enter();
    auto* ice = Spe("Ice")->GetComponent<IceObjItem>();
    InFrame([&] { ice->Break(); });
    EXPECT_TRUE(ice->IsFinished());
    EXPECT_FALSE(Room()->data.speStopItemData[2]);
    EXPECT_EQ(TypeAt(4, 1), AStarType::Run);
    EXPECT_TRUE(Spe("Ice")->activeSelf());
    StepSeconds(1.0f);
    EXPECT_FALSE(Spe("Ice")->activeSelf());
    // The bomb calls every block of the group, hidden ones included: this one must not return.
    InFrame([&] { ice->Break(); });
    Step();
    EXPECT_FALSE(Spe("Ice")->activeSelf());

    InFrame([&] { Room()->Save(); });
    EnterFloor(7);
    auto* again = Spe("Ice")->GetComponent<IceObjItem>();
    EXPECT_FALSE(Spe("Ice")->activeSelf());
    InFrame([&] { again->Break(); });
    Step();
    EXPECT_FALSE(Spe("Ice")->activeSelf()) << "a block broken on an earlier visit stays gone";
    EXPECT_FALSE(again->IsFinished());
    EXPECT_EQ(Room()->data.speStopItemData, (std::vector<bool>{true, true, false, true}));
}

}  // namespace
