// The little dragon waiting on floor 1: it talks with the base dialogue, whose ending lets it
// join the hero.
#pragma once
#include "npcs/BaseNpc.h"

class LittleDrogenNpc : public BaseNpc {
    TOWER_BEHAVIOUR(LittleDrogenNpc)
};
