// The self-sufficient way up: a floor entered with no keys must leave its up staircase within
// reach whatever doors the player opens, in whatever order, and whatever keys he sells to a key
// buyer on the way. Pure search over a floor on paper.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct SoundnessFloor {
    struct Door {
        std::string name;  // how the fault names it, e.g. "keyDoorParent/BlueDoor1"
        std::pair<int, int> cell;
        std::string color;         // "黄", "蓝", "红"; any other colour never matches a key
        bool isNormal = true;      // opens with a key of its colour
        bool isFalseDoor = false;  // opens without a key (taking one anyway when isNormal and one is held)
        bool leavesFly = false;    // its cell is flight-only once open
    };
    struct Key {
        std::pair<int, int> cell;
        std::string color;
        int count = 1;
    };
    // A character who takes keys for coins: once he stands beside the player's region, any key
    // in hand may go.
    struct Buyer {
        std::string name;  // how the fault names him, e.g. "npcParent/KeyBuyer"
        std::pair<int, int> cell;
    };
    int w = 0, h = 0;
    // Cells he may walk over when no door stands there: false for walls, flight-only cells,
    // blocking hazards, characters and staircases other than the goal.
    std::vector<char> walkable;
    std::vector<Door> doors;
    std::vector<Key> keys;
    std::vector<Buyer> buyers;
    std::pair<int, int> start, goal;

    bool Walkable(std::pair<int, int> c) const {
        return c.first >= 0 && c.second >= 0 && c.first < w && c.second < h && walkable[static_cast<size_t>(c.second * w + c.first)];
    }
};

struct SoundnessResult {
    enum class Verdict { Sound, Stranded, TooManyDoors };
    // One choice of the player: a door opened, or one key of a colour sold to a buyer.
    struct Move {
        bool sale = false;
        size_t index = 0;   // the door opened, or the buyer
        std::string color;  // the colour sold
    };
    Verdict verdict = Verdict::Sound;
    // Stranded: what he did, in order, that leaves no way up; empty when even the best order
    // never reaches it.
    std::vector<Move> moves;
    // The doors among the moves, in order.
    std::vector<size_t> order;
    // Stranded with an empty order: the doors still standing at the edge of the widest region
    // any order reaches (the doors the floor never pays for).
    std::vector<size_t> shut;
};

// Exhaustive over the sets of opened doors (and the keys in hand); gives up beyond maxStates.
SoundnessResult CheckFloorSoundness(const SoundnessFloor& floor, size_t maxStates = size_t{1} << 16);

// "Y(2, 4)" for a yellow door at (2, 4): B blue, R red, F a false wall, ? any other.
std::string DoorLabel(const SoundnessFloor::Door& d);
// "yellow", "blue", "red" for a key's colour; the colour itself for any other.
std::string KeyColorName(const std::string& color);
