// The hero's ledger: the counts, the exact notice texts and the one-time tips.
#include "flow/HeroLedger.h"

#include "platform/Saturating.h"

namespace {

using ToolRow = HeroLedger::ToolRow;
using ToolPanel = HeroLedger::ToolPanel;

// In the order the undo refreshes the tool bar.
const ToolRow kTools[] = {
    {UIItemType::Bomb, "Bomb", ItemType::Bomb, &MainData::bombNum, "炸弹", &MainData::isFirstBomb, "龙宝", "1|勇者，如果感觉过不去了，使用它就对了"},
    {UIItemType::Transfer, "Transfer", ItemType::Transfer, &MainData::transferNum, "传送卷轴", &MainData::isFirstTransfer, "小贴士",
     "1|或许可以帮你去到无法到达的地方"},
    {UIItemType::Stair, "Stair", ItemType::Stair, &MainData::stairNum, "楼层怀表", nullptr, nullptr, nullptr, nullptr, ToolPanel::Stair},
    {UIItemType::MaxSpeed, "MaxSpeed", ItemType::MaxSpeed, &MainData::maxSpeed, "速鞋"},
    {UIItemType::Fly, "Fly", ItemType::Fly, &MainData::flyNum, "飞翔", nullptr, nullptr, nullptr, &MainData::hasFly},
    {UIItemType::DoubleCoin, "DoubleCoin", ItemType::DoubleCoin, &MainData::doubleCoin, "双倍金币"},
    {UIItemType::Monster, "Monster", ItemType::Monster, &MainData::monsterNum, "怪物手册", nullptr, nullptr, nullptr, nullptr,
     ToolPanel::EnemyInfo},
    {UIItemType::YZXZ, "YZXZ", ItemType::YZXZ, &MainData::yzxzNum, "勇者勋章", nullptr, nullptr, nullptr, &MainData::hasYZXZ},
    {UIItemType::MagicSword, "MagicSword", ItemType::MagicSword, &MainData::magicSword, "魔法剑"},
    {UIItemType::MagicShield, "MagicShield", ItemType::MagicShield, &MainData::magicShield, "魔法盾"},
    {UIItemType::Bollte, "Bollte", ItemType::Bollte, &MainData::bollteNum, "仙中瓶"},
};

}  // namespace

std::span<const HeroLedger::ToolRow> HeroLedger::Tools() { return kTools; }

const HeroLedger::ToolRow* HeroLedger::FindTool(UIItemType type) {
    for (const ToolRow& r : kTools)
        if (r.type == type) return &r;
    return nullptr;
}

const HeroLedger::ToolRow* HeroLedger::ToolForPickup(ItemType pickup) {
    for (const ToolRow& r : kTools)
        if (r.pickup == pickup) return &r;
    return nullptr;
}

HeroLedger::Spend HeroLedger::ReKey(const std::string& color) {
    int32_t* count = color == "红" ? &data_.redKey : color == "蓝" ? &data_.blueKey : color == "黄" ? &data_.yellowKey : nullptr;
    if (!count || *count <= 0) return {false, {StatusBar{}}};
    --*count;
    return {true, {StatusBar{}}};
}

HeroLedger::Effects HeroLedger::AddKey(const std::string& color, int amount) {
    Effects out;
    // The notice tells what was really gained: a count at the 32-bit limit stays there.
    std::string part;
    if (color == "红") {
        part = "<color=red>" + std::to_string(Saturating::AddTo(data_.redKey, amount)) + " 红钥匙 </color>";
    } else if (color == "蓝") {
        part = "<color=#00FFF9>" + std::to_string(Saturating::AddTo(data_.blueKey, amount)) + " 蓝钥匙 </color>";
    } else if (color == "黄") {
        part = "<color=yellow> " + std::to_string(Saturating::AddTo(data_.yellowKey, amount)) + " 黄钥匙 </color>";
    }
    if (amount > 0) {
        out.emplace_back(std::in_place_type<Notice>, Notice{"增加了" + part});
        if (data_.isFirstGetKey) {
            data_.isFirstGetKey = false;
            out.push_back(Say{"龙宝", {"1|勇者大人，拥有对应钥匙后，可以打开对应颜色的门哦", "1|就是我前面这扇门，我已经等不了，快快快"}});
        }
    }
    out.emplace_back(std::in_place_type<StatusBar>);
    return out;
}

HeroLedger::Effects HeroLedger::ChangeAttack(int amount) {
    Effects out;
    int32_t gained = hero_.attack ? Saturating::AddTo(*hero_.attack, amount) : amount;
    out.emplace_back(std::in_place_type<StatusBar>);
    if (amount > 0) out.emplace_back(std::in_place_type<Notice>, Notice{"提升了<color=red> " + std::to_string(gained) + " </color>攻击力"});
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

HeroLedger::Effects HeroLedger::ChangeCoin(int amount) {
    Effects out;
    int32_t gained = Saturating::AddTo(data_.coin, amount);
    out.emplace_back(std::in_place_type<StatusBar>);
    if (amount > 0) out.emplace_back(std::in_place_type<Notice>, Notice{"增加了<color=yellow> " + std::to_string(gained) + " </color>金币"});
    return out;
}

HeroLedger::Effects HeroLedger::ChangeTool(UIItemType type, int amount) {
    const ToolRow* row = FindTool(type);
    if (!row) return {};
    Effects out;
    int32_t& count = data_.*row->count;
    int32_t gained = Saturating::AddTo(count, amount);
    if (amount > 0) {
        out.emplace_back(std::in_place_type<Notice>, Notice{std::string("获取了<color=yellow> ") + row->name + " </color> x" + std::to_string(gained)});
        if (row->firstFlag && data_.*row->firstFlag) {
            data_.*row->firstFlag = false;
            out.push_back(Say{row->speaker, {row->line}});
        }
    }
    out.push_back(ToolCount{type, count});
    if (row->ownedFlag && count > 0) data_.*row->ownedFlag = true;
    // The shield changes what armour-piercing monsters take off, so their overlays must follow.
    if (type == UIItemType::MagicShield && amount != 0) out.emplace_back(std::in_place_type<Forecasts>);
    return out;
}

GameBaseInfoMsg HeroLedger::StatusMessage() const {
    GameBaseInfoMsg m;
    if (hero_.hp) m.hp = *hero_.hp;
    if (hero_.attack) m.attack = *hero_.attack;
    if (hero_.armor) m.armor = *hero_.armor;
    m.redKey = data_.redKey;
    m.blueKey = data_.blueKey;
    m.yellowKey = data_.yellowKey;
    m.coin = data_.coin;
    return m;
}
