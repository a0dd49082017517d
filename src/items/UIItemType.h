// The tool-bar kinds, shared by the tool bar, the game manager's tool counts and the bus.
#pragma once

enum class UIItemType {
    None = 0,
    Transfer = 1,
    Stair = 2,
    Bomb = 3,
    Fly = 4,
    MaxSpeed = 5,
    DoubleCoin = 6,
    Monster = 7,
    YZXZ = 8,
    MagicSword = 9,
    MagicShield = 10,
    Bollte = 11,
};
