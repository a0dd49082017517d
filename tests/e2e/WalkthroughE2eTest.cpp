// The reference walkthrough: the recorded inputs in content/Walkthrough/, replayed in file-name
// order as one run of the real game, must meet every expectation they carry and reach every
// shipped floor, and every fight must cost the hero exactly the loss its forecast showed. Later
// floors extend the walkthrough, so this keeps the tower proven playable and its numbers honest.
#include <map>

#include "e2e/E2e.h"

namespace e2e {
namespace {

class WalkthroughE2eTest : public E2eTest {};

std::vector<fs::path> StepFiles() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(TOWER_CONTENT_DIR) / "Walkthrough", ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Floor numbers of the shipped normal floors (the hidden room is reached by other means).
std::vector<int> ShippedFloors() {
    std::vector<int> floors;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(TOWER_CONTENT_DIR) / "Lv", ec)) {
        std::string stem = e.path().stem().string();
        if (e.path().extension() != ".tmj" || stem.rfind("Lv", 0) != 0) continue;
        int n = std::atoi(stem.c_str() + 2);
        if (n >= 1 && n <= 60) floors.push_back(n);
    }
    std::sort(floors.begin(), floors.end());
    return floors;
}

// The enemies of a dump by their index under the floor's enemy group.
std::map<int, json> EnemiesOf(const json& dump) {
    std::map<int, json> out;
    if (!dump.contains("enemies") || !dump["enemies"].is_array()) return out;
    int i = 0;
    for (const json& e : dump["enemies"]) {
        out[e.contains("index") ? e["index"].get<int>() : i] = e;
        ++i;
    }
    return out;
}

struct Death {
    int index;
    json before;
};

// Enemies alive in `a` and dead in `b`, both dumps taken on the same floor.
std::vector<Death> Deaths(const json& a, const json& b) {
    std::vector<Death> out;
    if (a["floor"] != b["floor"] || a["floor"].is_null()) return out;
    std::map<int, json> was = EnemiesOf(a);
    for (auto& [i, e] : EnemiesOf(b)) {
        auto it = was.find(i);
        if (e.value("isDie", false) && it != was.end() && !it->second.value("isDie", false)) out.push_back({i, it->second});
    }
    return out;
}

TEST_F(WalkthroughE2eTest, PlaysThroughEveryShippedFloor) {
    std::vector<fs::path> files = StepFiles();
    ASSERT_FALSE(files.empty()) << "content/Walkthrough/ holds no step files";
    // A dump after every settle: the state before and after each recorded input.
    json steps = json::array({Dump()});
    std::vector<std::string> where = {"the start"};
    for (const fs::path& f : files) {
        json part = json::parse(Slurp(f));
        ASSERT_TRUE(part.is_array()) << f;
        size_t n = 0;
        for (json& s : part) {
            ++n;
            bool settle = s.is_object() && s.contains("settle");
            steps.push_back(std::move(s));
            if (settle) {
                steps.push_back(Dump());
                where.push_back(f.filename().string() + " step " + std::to_string(n));
            }
        }
    }
    steps.push_back(Dump());
    where.push_back("the end");
    RunResult r = Script(steps);
    ASSERT_EQ(r.status, 0) << r.err;
    json last = r.LastDump();
    ASSERT_TRUE(last.is_object());
    for (int floor : ShippedFloors())
        EXPECT_EQ(last["data"]["unlockLv"][floor - 1], true) << "the walkthrough never reaches floor " << floor;

    // Every fight costs exactly its forecast: between two dumps one enemy died and nothing else
    // touched the hero's hit points (no pickup taken on the way, no second fight).
    std::vector<json> dumps = r.Dumps();
    ASSERT_EQ(dumps.size(), where.size());
    int fights = 0;
    for (size_t i = 1; i < dumps.size(); ++i) {
        std::vector<Death> died = Deaths(dumps[i - 1], dumps[i]);
        if (died.empty()) continue;
        fights += static_cast<int>(died.size());
        ASSERT_EQ(died.size(), 1u) << "two fights between two settles at " << where[i];
        EXPECT_EQ(dumps[i - 1]["room"]["itemData"], dumps[i]["room"]["itemData"])
            << "a pickup taken on the way to the fight at " << where[i] << " hides its cost";
        const json& fc = died[0].before["attackPlayerNum"];
        int loss = dumps[i - 1]["hero"]["hp"].get<int>() - dumps[i]["hero"]["hp"].get<int>();
        EXPECT_EQ(fc.is_string() ? fc.get<std::string>() : fc.dump(), std::to_string(loss))
            << "the fight with enemy " << died[0].index << " at " << where[i] << " cost other than its forecast";
    }
    // Once monsters stand on the floors the route fights them; a dump without enemies proves nothing.
    bool anyEnemies = false;
    for (const json& d : dumps) anyEnemies = anyEnemies || !EnemiesOf(d).empty();
    if (anyEnemies) {
        EXPECT_GT(fights, 0) << "the route kills no enemy";
    }
}

}  // namespace
}  // namespace e2e
