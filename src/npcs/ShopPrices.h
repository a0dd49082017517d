// Prices and gains of the attribute shops and the key shops, and the labels built from them:
// plain functions of the purchase counters, no scene or service.
#pragma once
#include <cstdint>
#include <string>

namespace ShopPrices {

// What one purchase at an attribute shop costs and gives, from that shop's counter.
struct Offer {
    int32_t price = 1;
    int32_t attack = 0;
    int32_t armor = 0;
    int32_t hp = 0;
    // The HP choice is the trip to the hidden room instead (the tenth purchase).
    bool isHiddenRoom = false;
    bool operator==(const Offer&) const = default;
};

// Shop 1 or 2 with `bought` earlier purchases there. Any other shop number is priced 1 and
// gives shop 2's first gains, since its counter never moves.
Offer AttributeOffer(int32_t shopNum, int32_t bought);

// The labels of the shop panel for an offer.
struct Labels {
    std::string tip, damage, armor, hp;
    bool operator==(const Labels&) const = default;
};
Labels AttributeLabels(const Offer& offer);

// Key colours as the game names them.
inline constexpr const char* kRed = "红";
inline constexpr const char* kYellow = "黄";
inline constexpr const char* kBlue = "蓝";

// Slot 1 red, 2 yellow, 3 blue; an empty string for another slot.
const char* SlotColor(int slot);
// Price of one key of a slot at key multiplier `buyKeyNum` (0 for an unknown slot).
int32_t KeyPrice(int slot, int32_t buyKeyNum);
// The key shop's label beside a slot's buy button.
std::string KeyLabel(int slot, int32_t buyKeyNum);
// Coins the buy-back shop pays for one key of a slot (0 for an unknown slot).
int32_t KeyBuyBack(int slot);

}  // namespace ShopPrices
