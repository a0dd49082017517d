// Walking arithmetic, key-door rules and the check list, without a running game.
#include <gtest/gtest.h>

#include "hero/CheckEnemy.h"
#include "hero/CheckManager.h"
#include "hero/KeyDoor.h"
#include "hero/LittleDrogenFollowNpc.h"
#include "hero/WalkMath.h"
#include "platform/Collider.h"
#include "platform/World.h"

namespace {

// Checks the rules of walking, doors, checks and following with hand-made values. The walking and
// door tests call static functions and need no world. The check list and companion tests build a
// bare World with just the objects they use. The check list is reached through
// CheckManager::Instance(), and the expected sizes count on it being empty when a test starts.
TEST(WalkMath, DirectionIsNormalisedInThePlaneAndZeroWhenThereIsNoWayToGo) {
    // The z offset of 7 is ignored: (3, 4) has length 5, which gives 3/5 and 4/5.
    Vec3 d = WalkMath::Direction({0, 0, 0}, {3, 4, 7});
    EXPECT_FLOAT_EQ(d.x, 0.6f);
    EXPECT_FLOAT_EQ(d.y, 0.8f);
    EXPECT_FLOAT_EQ(d.z, 0);
    // A gap of about a millionth of a cell counts as no way to go, instead of being scaled up to a
    // full unit vector.
    EXPECT_EQ(WalkMath::Direction({1, 1, 0}, {1.000001f, 1, 0}), (Vec3{0, 0, 0}));
}

TEST(WalkMath, AdvanceReachesACellOnlyWithinItsReach) {
    const float dt = 1.0f / 60;
    // From a cell centre one frame moves 1/12 cell; the next cell is reached after 11 frames
    // (distance below 0.15), not 12.
    Vec3 p{0, 0, 0};
    int frames = 0;
    for (bool reached = false; !reached && frames < 100; ++frames) {
        // At 5 cells a second, ten frames leave 2/12, about 0.167, still outside the reach. The
        // eleventh leaves 1/12, about 0.083. The loop's increment also runs after the frame that
        // reaches the cell, so frames includes it.
        WalkMath::Step s = WalkMath::Advance(p, {1, 0, 0}, 5, dt);
        p = s.position;
        reached = s.reached;
    }
    EXPECT_EQ(frames, 11);
    EXPECT_NEAR(p.x, 11.0f / 12, 1e-5);
    // Double speed overshoots the centre and still counts as reached from the far side.
    WalkMath::Step over = WalkMath::Advance({0.9f, 0, 0}, {1, 0, 0}, 10, dt);
    // One step is 10/60, about 0.167, so 0.9 becomes about 1.067: past the centre, but only 0.067
    // away from it.
    EXPECT_GT(over.position.x, 1.0f);
    EXPECT_TRUE(over.reached);
    // Ten cells a second cover one cell in six frames.
    p = {0, 0, 0};
    frames = 0;
    for (bool reached = false; !reached && frames < 100; ++frames) {
        WalkMath::Step s = WalkMath::Advance(p, {0, 1, 0}, 10, dt);
        p = s.position;
        reached = s.reached;
    }
    // Five frames leave about 0.167, just outside the reach; the sixth lands on the centre.
    EXPECT_EQ(frames, 6);
}

TEST(WalkMath, FacingIsRightOnlyWhileTheTargetLiesToTheRight) {
    EXPECT_EQ(WalkMath::FacingScale({0, 0, 0}, {1, 0, 0}), 1);
    EXPECT_EQ(WalkMath::FacingScale({0, 0, 0}, {-1, 0, 0}), -1);
    // Equal x is not to the right, so the result is -1. A start only 0.05 to the left of the
    // column is enough to turn it to 1.
    EXPECT_EQ(WalkMath::FacingScale({2, 0, 0}, {2, 5, 0}), -1) << "straight up from the column's centre";
    EXPECT_EQ(WalkMath::FacingScale({1.95f, 0, 0}, {2, 5, 0}), 1) << "straight up from left of it";
    EXPECT_EQ(WalkMath::FacingScale({2.05f, 0, 0}, {2, 5, 0}), -1);
}

TEST(WalkMath, NearestTakesTheFirstAmongEqualsAndNothingBeyondTheLimit) {
    // The last entry repeats the second, so the index returned also shows that equal distances go
    // to the earliest entry.
    std::vector<Vec3> at = {{3, 3, 0}, {1, 2, 0}, {2, 1, 0}, {1, 2, 0}};
    EXPECT_EQ(WalkMath::Nearest(at, {1, 1, 0}, 1.5f), 1u) << "(1,2) and (2,1) are both 1 away: the first wins";
    EXPECT_EQ(WalkMath::Nearest(at, {3, 4.5f, 0}, 1.5f), 0u) << "exactly 1.5 away still counts";
    EXPECT_EQ(WalkMath::Nearest(at, {6, 6, 0}, 1.5f), std::nullopt);
    EXPECT_EQ(WalkMath::Nearest({}, {0, 0, 0}, 1.5f), std::nullopt);
}

TEST(KeyDoorRules, OpeningAndTheKeyAskedForFollowBothFlags) {
    struct Case {
        bool isNormal, isFalseDoor, keyHeld;
        bool opens;
        int keyAsks;
    } cases[] = {
        {true, false, true, true, 1}, {true, false, false, false, 1}, {false, true, false, true, 0},  {false, true, true, true, 0},
        {true, true, true, true, 1},  {true, true, false, true, 1},   {false, false, true, false, 0},
    };
    // The rows amount to: a door opens if isFalseDoor is set, or if isNormal is set and the key is
    // held. The key is asked for exactly once when isNormal is set, even if isFalseDoor already
    // opens the door, and not at all otherwise. Counting the calls keeps that apart from the
    // result.
    for (const Case& c : cases) {
        int asks = 0;
        bool opens = KeyDoor::Opens(c.isNormal, c.isFalseDoor, [&] {
            ++asks;
            return c.keyHeld;
        });
        EXPECT_EQ(opens, c.opens) << c.isNormal << c.isFalseDoor << c.keyHeld;
        EXPECT_EQ(asks, c.keyAsks) << c.isNormal << c.isFalseDoor << c.keyHeld;
    }
}

TEST(KeyDoorRules, TheMissingKeyNoticeNamesTheColour) {
    EXPECT_EQ(KeyDoor::LackKeyNotice("红"), "缺少了 <color=red>红色</color> 钥匙");
    EXPECT_EQ(KeyDoor::LackKeyNotice("蓝"), "缺少了 <color=blue>蓝色</color> 钥匙");
    EXPECT_EQ(KeyDoor::LackKeyNotice("黄"), "缺少了 <color=yellow>黄色</color> 钥匙");
    // A colour outside the three above loses both its name and its tag, while the spaces on either
    // side stay, so two stand together.
    EXPECT_EQ(KeyDoor::LackKeyNotice("绿"), "缺少了  钥匙");
}

class CheckListTest : public testing::Test {
protected:
    // Puts the check on a child object with a trigger collider. Only the owner is given a
    // position, and the check's place follows from it.
    CheckEnemy* MakeCheck(const char* name, Vec3 pos) {
        GameObject* owner = w.CreateObject(name);
        owner->SetPosition(pos);
        GameObject* c = w.CreateObject("Check", owner);
        c->AddComponent<Collider>()->isTrigger = true;
        return c->AddComponent<CheckEnemy>();
    }
    World w;
};

TEST_F(CheckListTest, RemovalTakesOneOccurrenceAndHidingKeepsTheList) {
    CheckManager* m = CheckManager::Instance();
    CheckEnemy* a = MakeCheck("A", {1, 0, 0});
    CheckEnemy* b = MakeCheck("B", {0, 1, 0});
    m->AddCheck(a);
    m->AddCheck(b);
    m->AddCheck(a);
    // The list is A, B, A. Removing the first A leaves B, A, which the order checked below tells
    // apart from removing the last one.
    m->ReCheck(a);
    ASSERT_EQ(m->allCheck.size(), 2u);
    EXPECT_EQ(m->allCheck[0].get(), b);
    EXPECT_EQ(m->allCheck[1].get(), a);
    m->ReCheck(a);
    m->ReCheck(a);  // absent: nothing
    ASSERT_EQ(m->allCheck.size(), 1u);
    m->HideAllCheck();
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(m->allCheck.size(), 1u);
    // B is 1 away and inside the limit, so being inactive is the only thing that could have ruled
    // it out.
    EXPECT_EQ(m->Nearest({0, 0, 0}, 1.5f), b) << "hidden checks can still be armed";
    EXPECT_FALSE(b->IsArmed());
    b->Arm();
    EXPECT_TRUE(b->IsArmed());
}

TEST_F(CheckListTest, TheCheckRegisteredFirstWinsATieAndFarChecksAreNotArmed) {
    CheckManager* m = CheckManager::Instance();
    // Created first but registered second. Both checks are 1 away from the origin, so the tie can
    // only follow the order of AddCheck, not that of creation.
    CheckEnemy* later = MakeCheck("Later", {0, 1, 0});
    CheckEnemy* first = MakeCheck("First", {1, 0, 0});
    m->AddCheck(first);
    m->AddCheck(later);
    EXPECT_EQ(m->Nearest({0, 0, 0}, 1.5f), first);
    // The closer of the two distances is the square root of 13, about 3.6, well beyond 1.5, and
    // the answer is null.
    EXPECT_EQ(m->Nearest({3, 3, 0}, 1.5f), nullptr);
}

TEST(CompanionFollow, CatchesUpBeyondItsRadiusFacingItsWayAndStandsStillWithin) {
    World w;
    GameObject* hero = w.CreateObject("Hero");
    GameObject* dragon = w.CreateObject("Dragon");
    auto* f = dragon->AddComponent<LittleDrogenFollowNpc>();
    f->follow.target = hero;
    f->speed = 5;
    f->r = 1;
    hero->SetPosition({-4, 0, 0});
    w.Frame(1.0f / 60);
    // The hero is 4 away, beyond the radius of 1, so one frame moves the dragon 5/60 of a cell
    // towards him.
    EXPECT_NEAR(dragon->Position().x, -5.0f / 60, 1e-5);
    EXPECT_EQ(dragon->localScale.x, -1) << "it faces left, the way it flies";
    EXPECT_EQ(f->dir, (Vec3{-1, 0, 0}));
    // Two seconds at speed 5 could cover 10 cells. Only about 3 are needed, so the dragon has
    // stopped by itself before the loop ends.
    for (int i = 0; i < 120; ++i) w.Frame(1.0f / 60);
    float gap = (hero->Position() - dragon->Position()).Length();
    EXPECT_LE(gap, 1.0f);
    // It stops on the first frame that ends within the radius, so it can be inside by less than
    // one step: the gap lies between about 0.917 and 1.
    EXPECT_GT(gap, 1.0f - 5.0f / 60) << "it trails one cell behind";
    Vec3 still = dragon->Position();
    w.Frame(1.0f / 60);
    EXPECT_EQ(dragon->Position(), still);
    // The hero is now to the right of the dragon, which stands near x = -3, so the facing has to
    // flip.
    hero->SetPosition({3, 0, 0});
    w.Frame(1.0f / 60);
    EXPECT_EQ(dragon->localScale.x, 1);
}

}  // namespace
