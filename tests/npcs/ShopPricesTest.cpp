// Shop arithmetic: attribute prices and gains by shop and counter, their labels, key prices by
// multiplier and the buy-back payments.
#include <gtest/gtest.h>

#include <limits>

#include "npcs/ShopPrices.h"

namespace {

using ShopPrices::Offer;
// Checks the shop arithmetic through tables of inputs and expected results. AttributeOffer turns a
// shop and its purchase counter into a price and gains, AttributeLabels turns that offer into
// text, and the key functions work from a slot and, for prices and labels, a multiplier. The two
// limits here are the ends of int32_t, where results must stop instead of wrapping round.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();

TEST(ShopPrices, AttributeOffersGrowWithEachShopsOwnCounter) {
    struct Case {
        int shop, bought;
        // Holds the price, the equal attack and armour gains, the health gain, and whether the
        // hidden room is offered. The price is bought + 1 and the gains are multiples of it: shop
        // 2 after 4 purchases has price 5, gains 5 × 3 = 15 and health 5 × 30 = 150. Shop 1 uses
        // factors 1 and 20.
        Offer want;
    } cases[] = {
        {1, 0, {1, 1, 1, 20, false}},
        {2, 0, {1, 3, 3, 30, false}},
        {2, 4, {5, 15, 15, 150, false}},
        {1, 4, {5, 5, 5, 100, false}},
        {1, 9, {10, 10, 10, 200, true}},
        {2, 9, {10, 30, 30, 300, true}},
        {1, 10, {11, 11, 11, 220, false}},
        {2, 10, {11, 33, 33, 330, false}},
        {2, 30, {31, 93, 93, 930, false}},
        // Numbers the game does not use: shop 2's first step at price 1, whatever the counter.
        {3, 0, {1, 3, 3, 30, false}},
        {0, 9, {1, 3, 3, 30, false}},
        {-1, 40, {1, 3, 3, 30, false}},
        // Counters from a hostile save: prices and gains stop at the 32-bit limits.
        {1, kMax, {kMax, kMax, kMax, kMax, false}},
        {2, kMax - 1, {kMax, kMax, kMax, kMax, false}},
        {2, 100000000, {100000001, 300000003, 300000003, kMax, false}},
        {1, kMin, {kMin + 1, kMin + 1, kMin + 1, kMin, false}},
        {2, kMin, {kMin + 1, kMin, kMin, kMin, false}},
    };
    // Each field is limited on its own. After 100000000 purchases in shop 2 the price 100000001
    // and the gains 300000003 still fit, but health would be 3000000030 and stops at kMax. At kMin
    // the price is kMin + 1, and its multiples stop at kMin.
    for (const Case& c : cases) EXPECT_EQ(ShopPrices::AttributeOffer(c.shop, c.bought), c.want) << "shop " << c.shop << " after " << c.bought;
}

TEST(ShopPrices, LabelsNameThePriceAndGainsAndTheTenthOffersTheHiddenRoom) {
    // Labels are built from the offer alone, so the shop number reaches the text only through the
    // amounts.
    ShopPrices::Labels first = ShopPrices::AttributeLabels(ShopPrices::AttributeOffer(1, 0));
    EXPECT_EQ(first.tip, "是否花费<color=yellow> 1 </color>金币获取下面某一项");
    EXPECT_EQ(first.damage, "攻击力提升<color=yellow> 1 </color>点");
    EXPECT_EQ(first.armor, "防御力提升<color=white> 1 </color>点");
    EXPECT_EQ(first.hp, "生命提升<color=red> 20 </color>点");

    ShopPrices::Labels fifth = ShopPrices::AttributeLabels(ShopPrices::AttributeOffer(2, 4));
    EXPECT_EQ(fifth.tip, "是否花费<color=yellow> 5 </color>金币获取下面某一项");
    EXPECT_EQ(fifth.damage, "攻击力提升<color=yellow> 15 </color>点");
    EXPECT_EQ(fifth.armor, "防御力提升<color=white> 15 </color>点");
    EXPECT_EQ(fifth.hp, "生命提升<color=red> 150 </color>点");

    // Nine purchases make this the tenth offer. It still carries a health gain of 300, but its
    // flag replaces the health label with the hidden room; one purchase later the ordinary label
    // is back.
    ShopPrices::Labels tenth = ShopPrices::AttributeLabels(ShopPrices::AttributeOffer(2, 9));
    EXPECT_EQ(tenth.tip, "是否花费<color=yellow> 10 </color>金币获取下面某一项");
    EXPECT_EQ(tenth.damage, "攻击力提升<color=yellow> 30 </color>点") << "attack and armour stay ordinary";
    EXPECT_EQ(tenth.hp, "前往<color=yellow> 密藏空间 </color>");

    ShopPrices::Labels eleventh = ShopPrices::AttributeLabels(ShopPrices::AttributeOffer(2, 10));
    EXPECT_EQ(eleventh.tip, "是否花费<color=yellow> 11 </color>金币获取下面某一项");
    EXPECT_EQ(eleventh.hp, "生命提升<color=red> 330 </color>点");
}

TEST(ShopPrices, KeysCostTheirBaseTimesTheMultiplierWhateverColourWasBought) {
    struct Case {
        // The base price is 10 for slot 1 and 5 for slots 2 and 3, so slot 3 at multiplier 7 costs
        // 35. Other slots cost 0 and have empty strings for colour and label.
        int slot, k, price;
        const char* color;
        const char* label;
    } cases[] = {
        {1, 1, 10, "红", "<color=yellow>10</color>金币<color=red>1</color>把"},
        {2, 1, 5, "黄", "<color=yellow>5</color>金币<color=yellow>1</color>把"},
        {3, 1, 5, "蓝", "<color=yellow>5</color>金币<color=#006DFF>1</color>把"},
        {1, 2, 20, "红", "<color=yellow>20</color>金币<color=red>1</color>把"},
        {2, 2, 10, "黄", "<color=yellow>10</color>金币<color=yellow>1</color>把"},
        {3, 7, 35, "蓝", "<color=yellow>35</color>金币<color=#006DFF>1</color>把"},
        {0, 3, 0, "", ""},
        {4, 3, 0, "", ""},
        {1, kMax, kMax, "红", "<color=yellow>2147483647</color>金币<color=red>1</color>把"},
        {3, 500000000, kMax, "蓝", "<color=yellow>2147483647</color>金币<color=#006DFF>1</color>把"},
        {2, kMin, kMin, "黄", "<color=yellow>-2147483648</color>金币<color=yellow>1</color>把"},
    };
    for (const Case& c : cases) {
        // Prices stop at the limits too: 5 × 500000000 is 2500000000, above 2147483647, so kMax is
        // expected, and the label shows that limited price.
        EXPECT_EQ(ShopPrices::KeyPrice(c.slot, c.k), c.price) << "slot " << c.slot << " k " << c.k;
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(ShopPrices::SlotColor(c.slot), c.color) << c.slot;
        EXPECT_EQ(ShopPrices::KeyLabel(c.slot, c.k), c.label) << "slot " << c.slot << " k " << c.k;
    }
}

TEST(ShopPrices, BuyBackPaysFiveForRedAndThreeForTheOthers) {
    // The payment takes no multiplier, so it stays the same however far KeyPrice has risen.
    EXPECT_EQ(ShopPrices::KeyBuyBack(1), 5);
    EXPECT_EQ(ShopPrices::KeyBuyBack(2), 3);
    EXPECT_EQ(ShopPrices::KeyBuyBack(3), 3);
    // Slots outside 1 to 3 pay nothing, just as KeyPrice gives 0 for them.
    EXPECT_EQ(ShopPrices::KeyBuyBack(0), 0);
    EXPECT_EQ(ShopPrices::KeyBuyBack(4), 0);
}

}  // namespace
