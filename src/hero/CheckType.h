// What an interactive object does when the hero reaches it.
#pragma once
#include <cstdint>

enum class CheckType : int32_t { Enemy = 0, Npc = 1, Door = 2 };
