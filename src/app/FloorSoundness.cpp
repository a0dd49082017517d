// The search behind the self-sufficient way up: states are the opened doors plus the keys in
// hand; a state wins when the up staircase is in reach or some door it can open leads to a
// winning state. Selling a key never helps him up (fewer keys open no more doors), so it is a
// move of the walk over every state he can reach, not of the search for a win.
#include "app/FloorSoundness.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>

namespace {

constexpr const char* kColors[] = {"黄", "蓝", "红"};

int ColorIndex(const std::string& c) {
    for (int i = 0; i < 3; ++i)
        if (c == kColors[i]) return i;
    return -1;
}

using Held = std::array<int, 3>;

struct State {
    uint64_t open = 0;  // bit i: door i opened
    Held held{};
    bool operator<(const State& o) const { return open != o.open ? open < o.open : held < o.held; }
};

constexpr std::pair<int, int> kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

class Search {
public:
    Search(const SoundnessFloor& f, size_t maxStates) : f_(f), maxStates_(maxStates) {
        doorAt_.assign(static_cast<size_t>(f.w * f.h), -1);
        for (size_t i = 0; i < f.doors.size(); ++i)
            if (Inside(f.doors[i].cell)) doorAt_[Index(f.doors[i].cell)] = static_cast<int>(i);
    }

    bool tooBig = false;

    // The cells he reaches with these doors open, the keys lying there, whether the staircase
    // is in reach, the first key buyer beside them (-1 for none).
    struct Region {
        std::vector<char> in;
        Held keys{};
        bool goal = false;
        int buyer = -1;
    };
    const Region& RegionOf(uint64_t open) {
        auto it = regions_.find(open);
        if (it != regions_.end()) return it->second;
        Region r;
        r.in.assign(static_cast<size_t>(f_.w * f_.h), 0);
        std::deque<std::pair<int, int>> todo;
        if (Passable(f_.start, open)) {
            r.in[Index(f_.start)] = 1;
            todo.push_back(f_.start);
        }
        while (!todo.empty()) {
            auto c = todo.front();
            todo.pop_front();
            if (c == f_.goal) r.goal = true;
            for (auto [dx, dy] : kSteps) {
                std::pair<int, int> n{c.first + dx, c.second + dy};
                if (n == f_.goal) r.goal = true;
                if (!Passable(n, open) || r.in[Index(n)]) continue;
                r.in[Index(n)] = 1;
                todo.push_back(n);
            }
        }
        for (const SoundnessFloor::Key& k : f_.keys)
            if (int ci = ColorIndex(k.color); ci >= 0 && Inside(k.cell) && r.in[Index(k.cell)]) r.keys[static_cast<size_t>(ci)] += k.count;
        for (size_t b = 0; b < f_.buyers.size() && r.buyer < 0; ++b)
            if (Beside(f_.buyers[b].cell, r)) r.buyer = static_cast<int>(b);
        return regions_.emplace(open, std::move(r)).first->second;
    }

    // The door he can open from this state next: standing, beside his region, and paid for.
    bool CanOpen(const State& s, const Region& r, size_t d) const {
        if (s.open >> d & 1) return false;
        const SoundnessFloor::Door& door = f_.doors[d];
        if (!Beside(door.cell, r)) return false;
        if (door.isFalseDoor) return true;
        int ci = ColorIndex(door.color);
        return door.isNormal && ci >= 0 && s.held[static_cast<size_t>(ci)] > 0;
    }

    State Open(const State& s, size_t d) {
        const SoundnessFloor::Door& door = f_.doors[d];
        State n = s;
        int ci = ColorIndex(door.color);
        if (door.isNormal && ci >= 0 && n.held[static_cast<size_t>(ci)] > 0) --n.held[static_cast<size_t>(ci)];
        n.open |= uint64_t{1} << d;
        Held before = RegionOf(s.open).keys, after = RegionOf(n.open).keys;
        for (size_t c = 0; c < 3; ++c) n.held[c] += after[c] - before[c];
        return n;
    }

    bool Wins(const State& s) {
        if (auto it = wins_.find(s); it != wins_.end()) return it->second;
        if (wins_.size() >= maxStates_) {
            tooBig = true;
            return true;
        }
        const Region& r = RegionOf(s.open);
        bool win = r.goal;
        for (size_t d = 0; !win && d < f_.doors.size(); ++d)
            if (CanOpen(s, RegionOf(s.open), d)) win = Wins(Open(s, d));
        wins_[s] = win;
        return win;
    }

    State Start() { return {0, RegionOf(0).keys}; }

private:
    bool Beside(std::pair<int, int> cell, const Region& r) const {
        for (auto [dx, dy] : kSteps) {
            std::pair<int, int> n{cell.first + dx, cell.second + dy};
            if (Inside(n) && r.in[Index(n)]) return true;
        }
        return false;
    }
    bool Inside(std::pair<int, int> c) const { return c.first >= 0 && c.second >= 0 && c.first < f_.w && c.second < f_.h; }
    size_t Index(std::pair<int, int> c) const { return static_cast<size_t>(c.second * f_.w + c.first); }
    bool Passable(std::pair<int, int> c, uint64_t open) const {
        if (!f_.Walkable(c)) return false;
        int d = doorAt_[Index(c)];
        if (d < 0) return true;
        return (open >> d & 1) && !f_.doors[static_cast<size_t>(d)].leavesFly;
    }

    const SoundnessFloor& f_;
    size_t maxStates_;
    std::vector<int> doorAt_;
    std::map<uint64_t, Region> regions_;
    std::map<State, bool> wins_;
};

}  // namespace

SoundnessResult CheckFloorSoundness(const SoundnessFloor& floor, size_t maxStates) {
    SoundnessResult out;
    if (floor.doors.size() > 63) {
        out.verdict = SoundnessResult::Verdict::TooManyDoors;
        return out;
    }
    Search search(floor, maxStates);
    // Breadth first over the states a player can reach, so the first losing one is reached by
    // the fewest doors; a state that has the staircase in reach needs no further look.
    using Move = SoundnessResult::Move;
    struct Visit {
        State s;
        std::optional<size_t> parent;
        std::optional<Move> move;
    };
    std::vector<Visit> visits{{search.Start(), std::nullopt, std::nullopt}};
    std::set<State> seen{visits[0].s};
    const bool hopeless = !search.Wins(visits[0].s);
    size_t widest = 0, widestCells = 0;
    for (size_t i = 0; i < visits.size(); ++i) {
        State s = visits[i].s;
        const Search::Region& r = search.RegionOf(s.open);
        size_t cells = 0;
        for (char c : r.in) cells += c ? 1 : 0;
        if (cells >= widestCells) widestCells = cells, widest = i;  // ties: the later, more doors open
        if (r.goal) continue;
        // When nothing he does reaches it, every state loses: the widest region tells why.
        if (!hopeless && !search.Wins(s)) {
            if (search.tooBig) break;
            out.verdict = SoundnessResult::Verdict::Stranded;
            for (std::optional<size_t> v = i; visits[*v].move; v = visits[*v].parent) out.moves.insert(out.moves.begin(), *visits[*v].move);
            for (const Move& m : out.moves)
                if (!m.sale) out.order.push_back(m.index);
            return out;
        }
        if (search.tooBig) break;
        for (size_t d = 0; d < floor.doors.size(); ++d) {
            if (!search.CanOpen(s, search.RegionOf(s.open), d)) continue;
            State n = search.Open(s, d);
            if (seen.insert(n).second) visits.push_back({n, i, Move{false, d, {}}});
            if (visits.size() > maxStates) search.tooBig = true;
        }
        if (r.buyer >= 0)
            for (size_t c = 0; c < 3; ++c) {
                if (s.held[c] <= 0) continue;
                State n = s;
                --n.held[c];
                if (seen.insert(n).second) visits.push_back({n, i, Move{true, static_cast<size_t>(r.buyer), kColors[c]}});
                if (visits.size() > maxStates) search.tooBig = true;
            }
        if (search.tooBig) break;
    }
    if (search.tooBig) {
        out.verdict = SoundnessResult::Verdict::TooManyDoors;
        return out;
    }
    if (hopeless) {
        out.verdict = SoundnessResult::Verdict::Stranded;
        State s = visits[widest].s;
        const Search::Region& r = search.RegionOf(s.open);
        for (size_t d = 0; d < floor.doors.size(); ++d) {
            if (s.open >> d & 1) continue;
            for (auto [dx, dy] : kSteps) {
                std::pair<int, int> n{floor.doors[d].cell.first + dx, floor.doors[d].cell.second + dy};
                if (n.first >= 0 && n.second >= 0 && n.first < floor.w && n.second < floor.h &&
                    r.in[static_cast<size_t>(n.second * floor.w + n.first)]) {
                    out.shut.push_back(d);
                    break;
                }
            }
        }
    }
    return out;
}

std::string DoorLabel(const SoundnessFloor::Door& d) {
    std::string letter = "?";
    if (d.isFalseDoor && !d.isNormal)
        letter = "F";
    else if (d.color == "黄")
        letter = "Y";
    else if (d.color == "蓝")
        letter = "B";
    else if (d.color == "红")
        letter = "R";
    return letter + "(" + std::to_string(d.cell.first) + ", " + std::to_string(d.cell.second) + ")";
}

std::string KeyColorName(const std::string& color) {
    if (color == "黄") return "yellow";
    if (color == "蓝") return "blue";
    if (color == "红") return "red";
    return color;
}
