// The take-back ring and what its states weigh.
#include "flow/UndoRing.h"

namespace {

// Keeps up to kCapacity states in a deque, where Push and Pop work at the back and the oldest
// leaves at the front. Bytes adds the heap buffers a state owns to its object size; a string
// capacity of 15 or less counts as zero, being taken as stored inside the object.
size_t Heap(const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; }
// One bit per element, rounded up to whole bytes: a capacity of 64 gives 8.
size_t Heap(const std::vector<bool>& v) { return (v.capacity() + 7) / 8; }

size_t Heap(const RoomData& r) {
    size_t n = r.enemyData.capacity() * sizeof(EnemyData);
    for (const EnemyData& e : r.enemyData) n += Heap(e.myName) + Heap(e.attackPlayerNum) + Heap(e.des) + Heap(e.Icon.path);
    for (const std::vector<bool>* list : {&r.itemData, &r.doorData, &r.npcData, &r.speStopItemData, &r.speItemData}) n += Heap(*list);
    return n;
}

}  // namespace

size_t UndoState::Bytes() const {
    // The vector's header is already inside sizeof(UndoState), so just its element buffer is added
    // here.
    size_t n = sizeof(UndoState) + Heap(data.playerName) + Heap(data.unlockLv) + rooms.capacity() * sizeof(UndoRoom);
    for (const UndoRoom& r : rooms) n += Heap(r.data);
    return n;
}

void UndoRing::Push(UndoState s) {
    // Trimmed before adding: with 20 held, the 21st push leaves states 2 to 21.
    if (states_.size() >= kCapacity) states_.pop_front();
    states_.push_back(std::move(s));
}

std::optional<UndoState> UndoRing::Pop() {
    if (states_.empty()) return std::nullopt;
    UndoState s = std::move(states_.back());
    states_.pop_back();
    return s;
}

void UndoRing::DropNewest() {
    if (!states_.empty()) states_.pop_back();
}

size_t UndoRing::Bytes() const {
    size_t n = sizeof(UndoRing);
    for (const UndoState& s : states_) n += s.Bytes();
    return n;
}

std::string UndoRing::Notice(UndoKind kind) {
    switch (kind) {
        case UndoKind::Battle: return "回退：战斗";
        case UndoKind::Door: return "回退：开门";
        case UndoKind::Purchase: return "回退：购买";
        case UndoKind::FloorChange: return "回退：换层";
    }
    return "回退";
}
