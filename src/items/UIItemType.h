// The tool kinds: the list every tool-kind table is spelled from, and the tool-bar kinds.
#pragma once

// Every tool kind once: its name, its tool-bar kind value, its pickup kind value (ItemType), the
// member of the game record that counts it, and whether its pickup is a treasure (taking it clears
// the floor's other pickups). The line order is the order of the counts in the save file, so a new
// tool goes at the end. The values are stored by floors, templates and saves: never reuse one.
// What the game does with a tool (its notice name, tips, button) is its row in HeroLedger.cpp.
#define TOWER_TOOL_KINDS(X)                       \
    X(Fly, 4, 9, flyNum, true)                    \
    X(MaxSpeed, 5, 10, maxSpeed, true)            \
    X(Bomb, 3, 8, bombNum, false)                 \
    X(Transfer, 1, 6, transferNum, false)         \
    X(Stair, 2, 7, stairNum, true)                \
    X(DoubleCoin, 6, 11, doubleCoin, true)        \
    X(Monster, 7, 5, monsterNum, true)            \
    X(YZXZ, 8, 12, yzxzNum, true)                 \
    X(MagicSword, 9, 13, magicSword, true)        \
    X(MagicShield, 10, 14, magicShield, true)     \
    X(Bollte, 11, 15, bollteNum, true)

enum class UIItemType {
    None = 0,
#define TOWER_TOOL_BAR_KIND(kind, bar, pickup, count, treasure) kind = bar,
    TOWER_TOOL_KINDS(TOWER_TOOL_BAR_KIND)
#undef TOWER_TOOL_BAR_KIND
};

// The kind's name as the tool bar's buttons and the dump know it; "None" for any other value.
constexpr const char* UIItemTypeName(UIItemType type) {
    switch (type) {
#define TOWER_TOOL_NAME(kind, bar, pickup, count, treasure) \
    case UIItemType::kind: return #kind;
        TOWER_TOOL_KINDS(TOWER_TOOL_NAME)
#undef TOWER_TOOL_NAME
        default: return "None";
    }
}
