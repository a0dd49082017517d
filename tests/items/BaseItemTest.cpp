// Pickups on a test floor: the effect table, the treasure rule, who may collect, and what a
// collected pickup leaves in the record and on the grid.
#include <gtest/gtest.h>

#include "core/PoolManager.h"
#include "floors/FloorFixture.h"
#include "items/BaseItem.h"
#include "items/Des.h"
#include "platform/Collider.h"
#include "platform/Text.h"

namespace {

using testkit::TestMap;

// Runs pickups on a real test floor, from the map to the hero's step onto the cell. Enter writes
// the floor with the pickup under test and two bystanders, then loads it. Walking the hero to (1,
// 1) triggers the pickup, and the tests read the result from the game data, the room's record, the
// grid and the scene's objects. The bystanders show whether a pickup touched more than itself.
class Pickups : public testkit::FloorTest {
protected:
    // Floor 5 with one pickup of `cls` at (1,1) (properties as given) and two more at (2,2), (3,2).
    void Enter(const std::string& cls, nlohmann::json props = nlohmann::json::array()) {
        TestMap m;
        m.roomId = 5;
        m.objects = {{"itemParent", cls, "It", 1, 1, props},
                     {"itemParent", "Coin", "Other", 2, 2},
                     {"itemParent", "ItemBomb", "Third", 3, 2},
                     {"stairParent", "DownStair", "DownStair", 0, 0}};
        m.upDoor = "";
        WriteMap(m);
        StartQuiet();
        EnterFloor(5);
        // A fatal check in a helper only returns from the helper; the calling test still goes on.
        ASSERT_EQ(CurrentRoom(), 5);
    }
    // Builds an array of objects with a name and a value each, the form in which the map's objects
    // carry their properties. The json library reads a braced list of pairs that start with a
    // string as an object, so each push adds one object.
    static nlohmann::json Props(std::initializer_list<std::pair<const char*, nlohmann::json>> kv) {
        nlohmann::json a = nlohmann::json::array();
        for (auto& [k, v] : kv) a.push_back({{"name", k}, {"value", v}});
        return a;
    }
};

TEST_F(Pickups, EachKindAppliesItsEffect) {
    struct Case {
        const char* cls;
        nlohmann::json props;
        int32_t bollte;
        // Reads the number the pickup should change. It is called before and after, so a row
        // states the gain and not a total.
        std::function<int64_t(GameManager&)> read;
        int64_t gain;
    };
    // Rows without a value expect the kind's own amount, such as 10 for a coin. The two
    // SmallPotion rows differ only in bollteNum: the same 100 gives 100 with none and 200 with
    // one.
    const Case cases[] = {
        {"BlueKey", Props({{"value", 2}}), 0, [](GameManager& g) { return g.data.blueKey; }, 2},
        {"YellowKey", {}, 0, [](GameManager& g) { return g.data.yellowKey; }, 1},
        {"Coin", {}, 0, [](GameManager& g) { return g.data.coin; }, 10},
        {"AttackGem", {}, 0, [](GameManager& g) { return g.player->attack; }, 1},
        {"ArmorGem", Props({{"value", 3}}), 0, [](GameManager& g) { return g.player->armor; }, 3},
        {"SmallPotion", Props({{"value", 100}}), 0, [](GameManager& g) { return g.player->hp; }, 100},
        {"SmallPotion", Props({{"value", 100}}), 1, [](GameManager& g) { return g.player->hp; }, 200},
        {"BigPotion", {}, 0, [](GameManager& g) { return g.player->hp; }, 200},
        {"ItemBomb", {}, 0, [](GameManager& g) { return g.data.bombNum; }, 1},
        {"ItemTransfer", {}, 0, [](GameManager& g) { return g.data.transferNum; }, 1},
        {"ItemStair", {}, 0, [](GameManager& g) { return g.data.stairNum; }, 1},
        {"ItemBollte", {}, 0, [](GameManager& g) { return g.data.bollteNum; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.props.dump() + " bollte " + std::to_string(c.bollte));
        // A row written with {} holds a null json value, not an empty list, so it is turned into
        // an empty array first.
        Enter(c.cls, c.props.is_null() ? nlohmann::json::array() : c.props);
        // Set after the floor is entered and before the first reading, so only the pickup lies
        // between the two readings.
        gm()->data.bollteNum = c.bollte;
        int64_t before = c.read(*gm());
        HeroTo(1, 1);
        EXPECT_EQ(c.read(*gm()) - before, c.gain);
        EXPECT_FALSE(Object("itemParent/It")->activeSelf());
        // Each row needs a fresh game, so the fixture is taken down and set up by hand. The SetUp
        // after the last row leaves a live fixture for gtest's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(Pickups, ATakenPickupIsRecordedFreesItsCellAndPlaysTheSound) {
    Enter("YellowKey");
    ASSERT_EQ(WeightAt(1, 1), 5);
    // The result is dropped on purpose: sounds played while entering the floor must not count as
    // the pickup's.
    AudioOut::Instance().TakeEffectsPlayed();
    HeroTo(1, 1);
    // Flags follow the order of the map's pickups: the first is the one taken, now false, and the
    // bystanders stay true.
    EXPECT_EQ(Room()->data.itemData, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(TypeAt(1, 1), AStarType::Run);
    EXPECT_EQ(WeightAt(1, 1), 0);
    std::vector<std::string> sounds = AudioOut::Instance().TakeEffectsPlayed();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "getAwardClip"), sounds.end());
}

// The shipped floating number: a potion shows its gain in green at the hero, rising and fading
// until it hides itself back into its pool; the next change of hit points reuses it.
TEST_F(Pickups, APotionShowsItsGainRisingAtTheHeroUntilItGoesBackToItsPool) {
    Enter("SmallPotion", Props({{"value", 50}}));
    ASSERT_TRUE(gm()->damageNum) << "the main scene names the number's template";
    HeroTo(1, 1);
    // Held by reference, so the size check after the second change of hit points sees the pool's
    // current list and would notice a second instance. Pools are keyed by the template's name.
    std::vector<WeakRef<GameObject>>& made = PoolManager::Instance()->pools[gm()->damageNum.asset->name()].list;
    ASSERT_EQ(made.size(), 1u);
    GameObject* num = made[0].get();
    ASSERT_TRUE(num && num->activeInHierarchy());
    EXPECT_EQ(num->parent(), PoolManager::Instance()->gameObject());
    Text* text = num->Find("Num") ? num->Find("Num")->GetComponent<Text>() : nullptr;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "50");
    EXPECT_EQ(text->color, (Color{0, 1, 0, 1}));
    EXPECT_TRUE(text->IsActiveAndEnabled());
    EXPECT_EQ(text->gameObject()->rect, nullptr) << "a world text, drawn on the map";
    Vec3 at = num->Position();
    EXPECT_FLOAT_EQ(at.x, 1);
    EXPECT_NEAR(at.y, 1, 0.3) << "at the hero";
    // The number is caught midway at 0.6 s; the 0.4 s that follow bring it to a full second, when
    // it must be hidden.
    StepSeconds(0.6f);
    EXPECT_TRUE(num->activeSelf());
    EXPECT_GT(num->Position().y, at.y + 0.3f) << "rising";
    EXPECT_FLOAT_EQ(num->Position().x, 1);
    EXPECT_LT(num->alpha, 0.9f) << "fading";
    StepSeconds(0.4f);
    EXPECT_FALSE(num->activeSelf()) << "hidden at the end of its animation";

    // Damage somewhere else: the same instance, from the start, at the hero's new place.
    hero()->gameObject()->SetPosition({3, 2, 0});
    // Calls ChangeHp directly, without a pickup, so the number must come from the change of hit
    // points itself. The negative amount also turns the text red.
    InFrame([this] { hero()->ChangeHp(-7); });
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(num->activeSelf());
    EXPECT_EQ(text->text, "-7");
    EXPECT_EQ(text->color, (Color{1, 0, 0, 1}));
    Step();
    EXPECT_FLOAT_EQ(num->Position().x, 3);
    EXPECT_NEAR(num->Position().y, 2, 0.3);
    // The earlier run ended faded, so an alpha near 1 shows that the animation started over.
    EXPECT_NEAR(num->alpha, 1, 0.01);
    StepSeconds(1.0f);
    EXPECT_FALSE(num->activeSelf());
}

TEST_F(Pickups, AFlightAreaPickupLeavesAFlightOnlyCell) {
    Enter("YellowKey", Props({{"isFlyArea", true}}));
    ASSERT_EQ(TypeAt(1, 1), AStarType::Fly);
    HeroTo(1, 1);
    // An ordinary pickup leaves a Run cell behind; here the type stays Fly and only the weight
    // drops to 0.
    EXPECT_EQ(TypeAt(1, 1), AStarType::Fly);
    EXPECT_EQ(WeightAt(1, 1), 0);
}

TEST_F(Pickups, ATreasureClearsTheFloorWithTheAwardEffectAndShowsTheDownStaircase) {
    Enter("ItemFly");
    // Hidden beforehand, so finding it active later proves that taking the treasure showed it.
    Object("stairParent/DownStair")->SetActive(false);
    HeroTo(1, 1);
    EXPECT_FALSE(Object("itemParent/Other")->activeSelf());
    EXPECT_FALSE(Object("itemParent/Third")->activeSelf());
    EXPECT_TRUE(gm()->data.has61Item);
    EXPECT_TRUE(gm()->data.hasFly);
    EXPECT_TRUE(Object("stairParent/DownStair")->activeSelf());
    // One award effect per pickup that was shown, the taken one included, at their cells.
    std::vector<Vec3> effects;
    std::vector<GameObject*> all;
    // The effects' parent is not assumed: every root is searched, and an effect is known by its
    // template path and by being active.
    for (size_t i = 0; i < w().RootCount(); ++i) {
        std::vector<Des*> found;
        w().Root(i)->GetComponentsInChildren<Des>(found);
        for (Des* d : found)
            if (d->gameObject()->templatePath == "Templates/AwardDesEff" && d->gameObject()->activeSelf())
                effects.push_back(d->gameObject()->Position());
    }
    // One each for the cells (1, 1), (2, 2) and (3, 2).
    EXPECT_EQ(effects.size(), 3u);
    EXPECT_NE(std::find(effects.begin(), effects.end(), (Vec3{2, 2, 0})), effects.end());
    // The record lists only the taken one as gone; the floor set-up uses has61Item for the rest.
    EXPECT_EQ(Room()->data.itemData, (std::vector<bool>{false, true, true}));
    // The effect hides itself when done (back to its pool).
    StepSeconds(0.6f);
    for (size_t i = 0; i < w().RootCount(); ++i) {
        std::vector<Des*> found;
        w().Root(i)->GetComponentsInChildren<Des>(found);
        // Here activeSelf is not tested, so the search must no longer return any award effect at
        // all.
        for (Des* d : found) EXPECT_FALSE(d->gameObject()->templatePath == "Templates/AwardDesEff");
    }
}

TEST_F(Pickups, ABombIsNoTreasureAndAnythingButTheHeroLeavesAPickupInPlace) {
    Enter("ItemBomb");
    // Another collider walking over it is ignored.
    GameObject* stranger = w().CreateObject("Stranger");
    stranger->AddComponent<Collider>()->radius = 0.2f;
    // Placed right on the pickup's cell, so distance cannot be why nothing is collected. The hero
    // then takes the same pickup, which shows it could be taken all along.
    stranger->SetPosition({1, 1, 0});
    Step();
    EXPECT_TRUE(Object("itemParent/It")->activeSelf());
    EXPECT_EQ(gm()->data.bombNum, 0);
    HeroTo(1, 1);
    EXPECT_FALSE(Object("itemParent/It")->activeSelf());
    // Unlike after ItemFly, the bystanders stay and has61Item remains unset.
    EXPECT_TRUE(Object("itemParent/Other")->activeSelf());
    EXPECT_TRUE(Object("itemParent/Third")->activeSelf());
    EXPECT_FALSE(gm()->data.has61Item);
}

}  // namespace
