// The hero's ledger: the counts, the exact notice texts and the one-time tips.
#include "flow/HeroLedger.h"

#include <iterator>

#include "platform/Saturating.h"

namespace {

using ToolRow = HeroLedger::ToolRow;
using ToolPanel = HeroLedger::ToolPanel;

// The tool kinds' list as data: what the rows take from it.
struct Kind {
    UIItemType type;
    ItemType pickup;
    // A pointer to member, not a value: it names a field of the record, and `data_.*count` reaches
    // it in whichever record the ledger holds.
    int32_t MainData::*count;
};
constexpr Kind kKinds[] = {
#define TOWER_TOOL_KIND(kind, bar, pickup, count, treasure) {UIItemType::kind, ItemType::kind, &MainData::count},
    TOWER_TOOL_KINDS(TOWER_TOOL_KIND)
#undef TOWER_TOOL_KIND
};

// Linear search by kind. The reference points into the static table, so it stays valid for the
// whole run.
constexpr const Kind& KindOf(UIItemType type) {
    for (const Kind& k : kKinds)
        if (k.type == type) return k;
    return kKinds[0];  // never: every row's kind is in the list (checked below)
}

// In the order the HUD and the undo re-announce the counts; the bar's order is each row's place.
// Every kind of the tool kinds' list has its row here.
constexpr ToolRow kTools[] = {
    {.type = UIItemType::Bomb, .name = "炸弹",
     .firstFlag = &MainData::isFirstBomb, .speaker = "龙宝", .line = "1|勇者，如果感觉过不去了，使用它就对了",
     .des = "点击后选一个格子引爆：周围<color=yellow> 3×3 </color>内的怪物失去一半生命，本层的冰块全部碎裂。每次消耗一个。",
     .picture = "Art/ToolBomb", .markers = "Templates/BombGreen", .place = 2},
    {.type = UIItemType::Transfer, .name = "传送卷轴",
     .firstFlag = &MainData::isFirstTransfer, .speaker = "小贴士", .line = "1|或许可以帮你去到无法到达的地方",
     .des = "点击后选一块空地，立刻传送过去，走不到的地方也能到达。每次消耗一张。",
     .picture = "Art/ToolTransfer", .markers = "Templates/TransferGreen", .place = 3},
    {.type = UIItemType::Stair, .name = "楼层怀表",
     .panel = ToolPanel::Stair, .des = "列出所有楼层，可预览并前往任何已经到达过的楼层。点击打开，不会消耗。",
     .picture = "Art/ToolStair", .place = 1},
    {.type = UIItemType::MaxSpeed, .name = "速鞋",
     .des = "拥有后行走速度提高一倍。", .picture = "Art/ToolMaxSpeed", .place = 5},
    {.type = UIItemType::Fly, .name = "飞翔",
     .ownedFlag = &MainData::hasFly, .des = "拥有后可以飞过深渊，在虚空的格子上行走。", .picture = "Art/ToolFly",
     .place = 4},
    {.type = UIItemType::DoubleCoin, .name = "双倍金币",
     .des = "一对闪亮的古金币，珍贵的收藏品。", .picture = "Art/ToolDoubleCoin", .place = 7},
    {.type = UIItemType::Monster, .name = "怪物手册",
     .panel = ToolPanel::EnemyInfo, .des = "查看本层每种怪物的属性、临界值、回合数和战斗的总伤害。点击打开，不会消耗。",
     .picture = "Art/ToolMonster", .place = 0},
    {.type = UIItemType::YZXZ, .name = "勇者勋章",
     .ownedFlag = &MainData::hasYZXZ, .des = "拥有后每场战斗都由勇者先出手；打倒招财的怪物时多掉一枚金币。",
     .picture = "Art/ToolYZXZ", .place = 6},
    {.type = UIItemType::MagicSword, .name = "魔法剑",
     .des = "拥有后可以斩开挡路的水流。", .picture = "Art/ToolMagicSword", .place = 8},
    {.type = UIItemType::MagicShield, .name = "魔法盾",
     .des = "闪着紫光的盾牌。拥有后，无视防御的怪物也必须正视你的防御。", .picture = "Art/ToolMagicShield", .place = 9},
    {.type = UIItemType::Bollte, .name = "仙中瓶",
     .des = "拥有后，拾取的生命药水效果加倍。", .picture = "Art/ToolBollte", .place = 10},
};

// Exactly one row per kind of the list, each in a place of its own: a kind added to the list
// without its row, or a row copied without changing its kind or place, stops the build.
constexpr bool OneRowPerKind() {
    // With equal sizes, one row for every listed kind leaves no room for a stray row. A Bomb row
    // pasted over Fly's keeps the sizes equal, but then Bomb counts 2 and Fly 0, and the loop
    // below fails.
    if (std::size(kKinds) != std::size(kTools)) return false;
    for (const Kind& k : kKinds) {
        int rows = 0;
        for (const ToolRow& r : kTools) rows += r.type == k.type;
        if (rows != 1) return false;
    }
    // Comparing addresses keeps a row from clashing with itself. Only uniqueness is checked, so a
    // gap in the places would still pass.
    for (const ToolRow& a : kTools)
        for (const ToolRow& b : kTools)
            if (&a != &b && a.place == b.place) return false;
    return true;
}
static_assert(OneRowPerKind());

}  // namespace

ItemType HeroLedger::ToolRow::Pickup() const { return KindOf(type).pickup; }
// Taken from the kinds' list, so a row never states its count field itself. Callers apply the
// result to a record, as ChangeTool does.
int32_t MainData::*HeroLedger::ToolRow::Count() const { return KindOf(type).count; }

// A view of the static table, not a copy. GameManager::Undo walks it with amount 0 to send every
// count again.
std::span<const HeroLedger::ToolRow> HeroLedger::Tools() { return kTools; }

// Null for a kind without a row; ChangeTool depends on that to ignore such kinds.
const HeroLedger::ToolRow* HeroLedger::FindTool(UIItemType type) {
    for (const ToolRow& r : kTools)
        if (r.type == type) return &r;
    return nullptr;
}

const HeroLedger::ToolRow* HeroLedger::ToolForPickup(ItemType pickup) {
    for (const ToolRow& r : kTools)
        if (r.Pickup() == pickup) return &r;
    return nullptr;
}

// Takes one key of the colour, or none. The status bar is refreshed either way, and `spent` tells
// the caller whether a key was taken.
HeroLedger::Spend HeroLedger::ReKey(const std::string& color) {
    int32_t* count = color == "红" ? &data_.redKey : color == "蓝" ? &data_.blueKey : color == "黄" ? &data_.yellowKey : nullptr;
    // An unknown colour and an empty count are refused alike, before the decrement, so spending
    // cannot push a count below zero.
    if (!count || *count <= 0) return {false, {StatusBar{}}};
    --*count;
    return {true, {StatusBar{}}};
}

HeroLedger::Effects HeroLedger::AddKey(const std::string& color, int amount) {
    Effects out;
    // The notice tells what was really gained: a count at the 32-bit limit stays there.
    std::string part;
    // The count changes while the text is being built, so these branches must run even when the
    // amount is not positive and the text goes unused.
    if (color == "红") {
        part = "<color=red>" + std::to_string(Saturating::AddTo(data_.redKey, amount)) + " 红钥匙 </color>";
    } else if (color == "蓝") {
        part = "<color=#00FFF9>" + std::to_string(Saturating::AddTo(data_.blueKey, amount)) + " 蓝钥匙 </color>";
    } else if (color == "黄") {
        part = "<color=yellow> " + std::to_string(Saturating::AddTo(data_.yellowKey, amount)) + " 黄钥匙 </color>";
    }
    if (amount > 0) {
        out.emplace_back(std::in_place_type<Notice>, Notice{"增加了" + part});
        // The flag lives in the saved record, so the tip comes once per game, not once per
        // session, and undoing to an earlier record brings it back.
        if (data_.isFirstGetKey) {
            data_.isFirstGetKey = false;
            out.push_back(Say{"龙宝", {"1|勇者大人，拥有对应钥匙后，可以打开对应颜色的门哦", "1|就是我前面这扇门，我已经等不了，快快快"}});
        }
    }
    out.emplace_back(std::in_place_type<StatusBar>);
    return out;
}

// Changes the live hero, not the record: GameManager::Save copies his stats over the record's, so
// a change made only there would be lost. Without a hero the pointer is null and nothing is
// stored.
HeroLedger::Effects HeroLedger::ChangeAttack(int amount) {
    Effects out;
    int32_t gained = hero_.attack ? Saturating::AddTo(*hero_.attack, amount) : amount;
    out.emplace_back(std::in_place_type<StatusBar>);
    if (amount > 0) out.emplace_back(std::in_place_type<Notice>, Notice{"提升了<color=red> " + std::to_string(gained) + " </color>攻击力"});
    // Sent for losses too, since the enemies' forecasts depend on the hero's attack in both
    // directions.
    out.emplace_back(std::in_place_type<Forecasts>);
    return out;
}

HeroLedger::Effects HeroLedger::ChangeArmor(int amount) {
    Effects out;
    int32_t gained = hero_.armor ? Saturating::AddTo(*hero_.armor, amount) : amount;
    out.emplace_back(std::in_place_type<StatusBar>);
    if (amount > 0) out.emplace_back(std::in_place_type<Notice>, Notice{"提升了<color=#00FFEF> " + std::to_string(gained) + " </color>防御力"});
    out.emplace_back(std::in_place_type<Forecasts>);
    return out;
}

// Coins live in the record itself, unlike attack and armor. A negative amount is applied without a
// notice, and whether the hero can afford it is for the caller to settle first.
HeroLedger::Effects HeroLedger::ChangeCoin(int amount) {
    Effects out;
    // The gain may be smaller than the amount: 2147483640 coins plus 10 stop at 2147483647, and
    // the notice says 7.
    int32_t gained = Saturating::AddTo(data_.coin, amount);
    out.emplace_back(std::in_place_type<StatusBar>);
    if (amount > 0) out.emplace_back(std::in_place_type<Notice>, Notice{"增加了<color=yellow> " + std::to_string(gained) + " </color>金币"});
    return out;
}

// Amount 0 is a valid call: it changes no count and gives no notice, but still reports the count
// and can set the owned flag.
HeroLedger::Effects HeroLedger::ChangeTool(UIItemType type, int amount) {
    const ToolRow* row = FindTool(type);
    if (!row) return {};
    Effects out;
    // A reference, so the lines below see the count after the addition.
    int32_t& count = data_.*row->Count();
    int32_t gained = Saturating::AddTo(count, amount);
    if (amount > 0) {
        out.emplace_back(std::in_place_type<Notice>, Notice{std::string("获取了<color=yellow> ") + row->name + " </color> x" + std::to_string(gained)});
        // Tools without a first-time tip have a null `firstFlag`, which must be tested before it
        // is applied to the record.
        if (row->firstFlag && data_.*row->firstFlag) {
            data_.*row->firstFlag = false;
            out.push_back(Say{row->speaker, {row->line}});
        }
    }
    // Carries the new total, while the notice shows the gain: 2 held plus 3 gives "x3" in the
    // notice and 5 here.
    out.push_back(ToolCount{type, count});
    // Set here but not cleared: when a count falls back to 0, the flag keeps its value.
    if (row->ownedFlag && count > 0) data_.*row->ownedFlag = true;
    // The shield changes what armour-piercing monsters take off, so their overlays must follow.
    if (type == UIItemType::MagicShield && amount != 0) out.emplace_back(std::in_place_type<Forecasts>);
    return out;
}

GameBaseInfoMsg HeroLedger::StatusMessage() const {
    GameBaseInfoMsg m;
    // Health, attack and armor come from the live hero because the record's copies are only
    // brought up to date at certain points, such as a save. Without a hero they stay at the
    // message's default of 0.
    if (hero_.hp) m.hp = *hero_.hp;
    if (hero_.attack) m.attack = *hero_.attack;
    if (hero_.armor) m.armor = *hero_.armor;
    m.redKey = data_.redKey;
    m.blueKey = data_.blueKey;
    m.yellowKey = data_.yellowKey;
    m.coin = data_.coin;
    return m;
}
