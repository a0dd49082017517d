// Shop arithmetic and labels.
#include "npcs/ShopPrices.h"

#include "platform/Saturating.h"

namespace ShopPrices {

// Turns purchase counters and key slots into prices, gains and label texts. An attribute offer
// rests on one step, the counter plus 1, which is the price and also the factor of each gain;
// AttributeLabels only prints such an offer. Key prices scale with a multiplier, while buying back
// pays a fixed sum.
Offer AttributeOffer(int32_t shopNum, int32_t bought) {
    // Only shops 1 and 2 keep a counter; another number always prices its first step.
    // Held at the 32-bit limits, so a counter or a gain from a hostile save never wraps.
    int32_t step = (shopNum == 1 || shopNum == 2) ? Saturating::Add(bought, 1) : 1;
    Offer o;
    o.price = step;
    if (shopNum == 1) {
        o.attack = step;
        o.armor = step;
        o.hp = Saturating::Mul(20, step);
    } else {
        // After 4 purchases the step is 5: 15 attack, 15 armour or 150 hit points here, against 5,
        // 5 or 100 at shop 1.
        o.attack = Saturating::Mul(3, step);
        o.armor = Saturating::Mul(3, step);
        o.hp = Saturating::Mul(30, step);
    }
    // True at exactly 9 earlier purchases, for either shop; hp stays filled in, and callers must
    // test this flag first.
    o.isHiddenRoom = o.price == 10;
    return o;
}

Labels AttributeLabels(const Offer& o) {
    Labels l;
    l.tip = "是否花费<color=yellow> " + std::to_string(o.price) + " </color>金币获取下面某一项";
    l.damage = "攻击力提升<color=yellow> " + std::to_string(o.attack) + " </color>点";
    l.armor = "防御力提升<color=white> " + std::to_string(o.armor) + " </color>点";
    l.hp = o.isHiddenRoom ? "前往<color=yellow> 密藏空间 </color>" : "生命提升<color=red> " + std::to_string(o.hp) + " </color>点";
    return l;
}

const char* SlotColor(int slot) {
    switch (slot) {
        case 1: return kRed;
        case 2: return kYellow;
        case 3: return kBlue;
        default: return "";
    }
}

int32_t KeyPrice(int slot, int32_t buyKeyNum) {
    switch (slot) {
        case 1: return Saturating::Mul(10, buyKeyNum);
        case 2:
        case 3: return Saturating::Mul(5, buyKeyNum);
        default: return 0;
    }
}

std::string KeyLabel(int slot, int32_t buyKeyNum) {
    static const char* const kCount[] = {"", "<color=red>1</color>", "<color=yellow>1</color>", "<color=#006DFF>1</color>"};
    // Must precede the use of kCount, whose entry 0 is padding that lets slots 1 to 3 index it
    // directly.
    if (slot < 1 || slot > 3) return "";
    return "<color=yellow>" + std::to_string(KeyPrice(slot, buyKeyNum)) + "</color>金币" + kCount[slot] + "把";
}

int32_t KeyBuyBack(int slot) {
    switch (slot) {
        case 1: return 5;
        case 2:
        case 3: return 3;
        default: return 0;
    }
}

}  // namespace ShopPrices
