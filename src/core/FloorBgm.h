// Which tune plays on which floor: the lower tower's tune on floors 1-20, the middle tower's from
// floor 21 on, the boss tune on every tenth floor; and the switch that keeps a tune running.
#pragma once

class FloorBgm {
public:
    enum class Tune { Lower, Middle, Boss };
    // Floors outside 1-60 (the hidden room) keep the lower tower's tune.
    static Tune TuneOf(int floor);
    // Starts the floor's tune unless it is already the one on the music channel, so that walking
    // between floors of one block never restarts the music.
    static void Play(int floor);
};
