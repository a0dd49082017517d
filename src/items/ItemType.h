// The kinds of pickup and what collecting one does (the effect table lives in BaseItem); the tool
// pickups come from the tool kinds' list.
#pragma once
#include <cstdint>

#include "items/UIItemType.h"

enum class ItemType : int32_t {
    Key = 0,
    Coin = 1,
    Damage = 2,
    Armor = 3,
    Hp = 4,
#define TOWER_TOOL_PICKUP(kind, bar, pickup, count, treasure) kind = pickup,
    TOWER_TOOL_KINDS(TOWER_TOOL_PICKUP)
#undef TOWER_TOOL_PICKUP
};

// Treasures: taking one clears every other pickup of the floor.
constexpr bool IsTreasure(ItemType t) {
    switch (t) {
#define TOWER_TOOL_TREASURE(kind, bar, pickup, count, treasure) \
    case ItemType::kind: return treasure;
        TOWER_TOOL_KINDS(TOWER_TOOL_TREASURE)
#undef TOWER_TOOL_TREASURE
        default: return false;
    }
}
