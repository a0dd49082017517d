// The kinds of pickup and what collecting one does (the effect table lives in BaseItem).
#pragma once
#include <cstdint>

enum class ItemType : int32_t {
    Key = 0,
    Coin = 1,
    Damage = 2,
    Armor = 3,
    Hp = 4,
    Monster = 5,
    Transfer = 6,
    Stair = 7,
    Bomb = 8,
    Fly = 9,
    MaxSpeed = 10,
    DoubleCoin = 11,
    YZXZ = 12,
    MagicSword = 13,
    MagicShield = 14,
    Bollte = 15,
};

// Treasures: taking one clears every other pickup of the floor.
constexpr bool IsTreasure(ItemType t) {
    switch (t) {
        case ItemType::Monster:
        case ItemType::Stair:
        case ItemType::Fly:
        case ItemType::MaxSpeed:
        case ItemType::DoubleCoin:
        case ItemType::YZXZ:
        case ItemType::MagicSword:
        case ItemType::MagicShield:
        case ItemType::Bollte: return true;
        default: return false;
    }
}
