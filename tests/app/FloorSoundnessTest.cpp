// The door search on floors drawn as text: which floors leave every player a way up, and which
// order of doors strands him.
#include <gtest/gtest.h>

#include "app/FloorSoundness.h"

namespace {

// Rows top first. '#' wall, '.' floor, 'S' the arrival cell, 'U' the up staircase; doors: 'y' 'b'
// 'r' by colour, 'f' a false wall, 'd' a yellow door that also opens for free (taking a key when
// one is held), 'g' a yellow door whose cell is flight-only once open; keys 'Y' 'B' 'R', '2' two
// yellow keys on one cell; 'k' a key buyer (a character: never crossed). Each door is named by
// its letter and cell.
SoundnessFloor Draw(const std::vector<std::string>& rows) {
    SoundnessFloor f;
    f.h = static_cast<int>(rows.size());
    f.w = static_cast<int>(rows[0].size());
    f.walkable.assign(static_cast<size_t>(f.w * f.h), 1);
    for (int r = 0; r < f.h; ++r)
        for (int x = 0; x < f.w; ++x) {
            char c = rows[static_cast<size_t>(r)][static_cast<size_t>(x)];
            std::pair<int, int> cell{x, f.h - 1 - r};
            size_t i = static_cast<size_t>(cell.second * f.w + x);
            auto door = [&](const char* color, bool normal, bool free, bool fly) {
                f.doors.push_back({std::string(1, c) + DoorLabel({"", cell, color, normal, free, fly}), cell, color, normal, free, fly});
            };
            switch (c) {
                case '#': f.walkable[i] = 0; break;
                case 'S': f.start = cell; break;
                case 'U': f.goal = cell, f.walkable[i] = 0; break;
                case 'y': door("黄", true, false, false); break;
                case 'b': door("蓝", true, false, false); break;
                case 'r': door("红", true, false, false); break;
                case 'f': door("红", false, true, false); break;
                case 'd': door("黄", true, true, false); break;
                case 'g': door("黄", true, false, true); break;
                case 'Y': f.keys.push_back({cell, "黄", 1}); break;
                case 'B': f.keys.push_back({cell, "蓝", 1}); break;
                case 'R': f.keys.push_back({cell, "红", 1}); break;
                case '2': f.keys.push_back({cell, "黄", 2}); break;
                case 'k':
                    f.buyers.push_back({"k", cell});
                    f.walkable[i] = 0;
                    break;
                default: break;
            }
        }
    return f;
}

std::vector<std::string> Labels(const SoundnessFloor& f, const std::vector<size_t>& doors) {
    std::vector<std::string> out;
    for (size_t d : doors) out.push_back(DoorLabel(f.doors[d]));
    return out;
}

// The stranding moves: door labels, and "sell yellow" for a key sold.
std::vector<std::string> Moves(const SoundnessFloor& f, const SoundnessResult& r) {
    std::vector<std::string> out;
    for (const SoundnessResult::Move& m : r.moves) out.push_back(m.sale ? "sell " + KeyColorName(m.color) : DoorLabel(f.doors[m.index]));
    return out;
}

using Verdict = SoundnessResult::Verdict;

TEST(FloorSoundness, EveryOrderOfDoorsIsTriedFromNoKeys) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        Verdict verdict;
        std::vector<std::string> order;  // the stranding order, fewest doors first
        std::vector<std::string> shut;   // the doors never paid for, when no order helps
    };
    const Case cases[] = {
        {"no door on the way", {"S..U"}, Verdict::Sound, {}, {}},
        {"the key lies before its door", {"SY.yU"}, Verdict::Sound, {}, {}},
        {"keys behind doors pay for the next", {"SYyYyU"}, Verdict::Sound, {}, {}},
        {"two keys on one cell open two doors", {"S2yyU"}, Verdict::Sound, {}, {}},
        {"the key lies behind its own door", {"SyYU"}, Verdict::Stranded, {}, {"Y(1, 0)"}},
        {"a key of the wrong colour", {"SByU"}, Verdict::Stranded, {}, {"Y(2, 0)"}},
        {"an optional door takes the only key",
         {"#y##",  //
          "SYyU"},
         Verdict::Stranded,
         {"Y(1, 1)"},
         {}},
        {"the optional door pays back what it takes",
         {"#Y##",  //
          "#y##",  //
          "SYyU"},
         Verdict::Sound,
         {},
         {}},
        {"a false wall beside the door saves the day",
         {"#y.f",  //
          "SYyU"},
         Verdict::Sound,
         {},
         {}},
        {"the stranding order can take two doors",
         {"#y#y###",  //
          "SYY..yU"},
         Verdict::Stranded,
         {"Y(1, 1)", "Y(3, 1)"},
         {}},
        {"a door that opens free takes the key when he holds one", {"SYdyU"}, Verdict::Stranded, {}, {"Y(3, 0)"}},
        {"a door that opens free costs nothing without a key", {"SdYyU"}, Verdict::Sound, {}, {}},
        {"an open door that leaves a flight-only cell", {"SYgU"}, Verdict::Stranded, {}, {}},
        {"each colour pays for its own doors", {"SRrYyU"}, Verdict::Sound, {}, {}},
        {"a key of one colour never opens another", {"SRyYrU"}, Verdict::Stranded, {}, {"Y(2, 0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundnessFloor f = Draw(c.rows);
        SoundnessResult r = CheckFloorSoundness(f);
        EXPECT_EQ(r.verdict, c.verdict);
        EXPECT_EQ(Labels(f, r.order), c.order);
        EXPECT_EQ(Labels(f, r.shut), c.shut);
    }
}

TEST(FloorSoundness, GivesUpBeyondItsStateBudgetInsteadOfPassing) {
    // Eight free doors in a row of side rooms: 2^8 door sets, more than a budget of 16.
    SoundnessFloor f = Draw({"#ffffffff##",  //
                             "S........#U"});
    EXPECT_EQ(CheckFloorSoundness(f, 16).verdict, Verdict::TooManyDoors);
    EXPECT_EQ(CheckFloorSoundness(f).verdict, Verdict::Stranded) << "with the whole budget the wall at (9, 0) strands him";
}

TEST(FloorSoundness, AKeyBuyerBesideHimMaySellAnyKeyInHand) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        Verdict verdict;
        std::vector<std::string> moves;  // the stranding moves, fewest first
    };
    const Case cases[] = {
        {"the buyer takes the only key",
         {"#k###",  //
          "SY.yU"},
         Verdict::Stranded,
         {"sell yellow"}},
        {"the buyer takes what an optional door left",
         {"#y#k##",  //
          "S2..yU"},
         Verdict::Stranded,
         {"Y(1, 1)", "sell yellow"}},
        {"without the buyer the same floor is sound",
         {"#y####",  //
          "S2..yU"},
         Verdict::Sound,
         {}},
        {"a buyer met only past the door of the way up is harmless",
         {"###.k",  //
          "SY.yU"},
         Verdict::Sound,
         {}},
        {"a key of another colour in hand does not save the yellow one",
         {"#k####",  //
          "SBY.yU"},
         Verdict::Stranded,
         {"sell yellow"}},
        {"a free way up leaves nothing to sell that matters",
         {"#k##",  //
          "SYfU"},
         Verdict::Sound,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundnessFloor f = Draw(c.rows);
        SoundnessResult r = CheckFloorSoundness(f);
        EXPECT_EQ(r.verdict, c.verdict);
        EXPECT_EQ(Moves(f, r), c.moves);
        std::vector<std::string> doors;
        for (const std::string& m : Moves(f, r))
            if (m.rfind("sell ", 0) != 0) doors.push_back(m);
        EXPECT_EQ(Labels(f, r.order), doors) << "the order holds the doors among the moves";
    }
}

}  // namespace
