// The reference walkthrough: the recorded inputs in content/Walkthrough/, replayed in file-name
// order as one run of the real game, must meet every expectation they carry and reach every
// shipped floor. Later floors extend the walkthrough, so this keeps the tower proven playable.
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

TEST_F(WalkthroughE2eTest, PlaysThroughEveryShippedFloor) {
    std::vector<fs::path> files = StepFiles();
    ASSERT_FALSE(files.empty()) << "content/Walkthrough/ holds no step files";
    json steps = json::array();
    for (const fs::path& f : files) {
        json part = json::parse(Slurp(f));
        ASSERT_TRUE(part.is_array()) << f;
        for (json& s : part) steps.push_back(std::move(s));
    }
    steps.push_back(Dump());
    RunResult r = Script(steps);
    ASSERT_EQ(r.status, 0) << r.err;
    json last = r.LastDump();
    ASSERT_TRUE(last.is_object());
    for (int floor : ShippedFloors())
        EXPECT_EQ(last["data"]["unlockLv"][floor - 1], true) << "the walkthrough never reaches floor " << floor;
}

}  // namespace
}  // namespace e2e
