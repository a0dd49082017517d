// The take-back ring: the last game states kept in memory before each decision (a fight, a door,
// a purchase, a floor change), newest last. Never saved: a game entered afresh starts it empty.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "save/MainData.h"
#include "save/RoomData.h"

enum class UndoKind { Battle, Door, Purchase, FloorChange };

// One floor's record as it stood when the state was taken.
struct UndoRoom {
    int32_t roomId = 0;
    RoomData data;
};

struct UndoState {
    UndoKind kind = UndoKind::Battle;
    MainData data;       // with the hero's live hit points, attack and armour folded in
    int32_t roomId = 1;  // the floor being played
    Vec3 heroPos;        // where the hero stands again
    bool isUp = true;
    // The floors this decision may change: the one being played and, for a floor change, the
    // one entered. Restoring the newest state always needs no more than these: every floor
    // touched since was touched by this decision or by a later one, already taken back.
    std::vector<UndoRoom> rooms;

    // Memory held, its own size and every owned buffer (strings, lists) included.
    size_t Bytes() const;
};

class UndoRing {
public:
    static constexpr size_t kCapacity = 20;

    // Keeps `s` as the newest; the oldest goes when the ring is full.
    void Push(UndoState s);
    // The newest state, taken out; nothing when empty.
    std::optional<UndoState> Pop();
    // Forgets the newest state (a decision that did not happen after all).
    void DropNewest();
    void Clear() { states_.clear(); }
    bool Empty() const { return states_.empty(); }
    size_t Size() const { return states_.size(); }
    const UndoState* Newest() const { return states_.empty() ? nullptr : &states_.back(); }
    size_t Bytes() const;

    // "回退：" + what was taken back.
    static std::string Notice(UndoKind kind);

private:
    std::deque<UndoState> states_;
};
