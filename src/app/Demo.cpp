// The demo tour: the menu and the save slots, a new game's greeting, a walk on floor 1 with its
// path markers, a key and a door, the companion joining, the climb to floor 2, the stairs panel
// with its preview and a trip back down, the settings, and back to the menu.
#include "app/Demo.h"

using nlohmann::json;

namespace {
json Tap(int x, int y) { return {{"tapCell", {x, y}}}; }
json Wait(double s) { return {{"wait", s}}; }
// A tap anywhere continues a dialogue; a line takes 0.3 s to go and 0.3 s to come.
json Continue() { return {{"tapScreen", {640, 160}}}; }
}  // namespace

json DemoSteps(const std::string& outDir, bool withFloorWatch) {
    int shot = 0;
    auto png = [&](const char* what) {
        char name[64];
        std::snprintf(name, sizeof name, "/%02d-%s.png", ++shot, what);
        return json{{"shot", outDir + name}};
    };
    json steps = json::array({
        {{"frames", 30}},
        png("main-menu"),
        {{"click", "MainPanel/Start"}},
        {{"frames", 20}},
        png("save-slots"),
    });
    auto add = [&](std::initializer_list<json> more) {
        for (const json& s : more) steps.push_back(s);
    };
    if (!withFloorWatch) add({{{"click", "GameSavePanel/Content/New/Image"}}, {{"frames", 20}}, png("new-slot")});
    add({{{"click", "GameSavePanel/Content/Enter/Image"}}, Wait(0.35), png("transition"), Wait(1.65), png("greeting")});
    for (int i = 0; i < 4; ++i) add({Continue(), Wait(0.7)});
    // The key above the start: the walk shows its markers, and the companion's tip follows.
    add({Tap(5, 3), Wait(0.25), png("walk"), Wait(0.65), Continue(), Wait(0.7), Continue(), Wait(0.7)});
    // The yellow door in front of the companion opens, and he joins.
    add({Tap(2, 1), Wait(1.2), png("door-opened"), Wait(0.5), Tap(1, 1), Wait(0.7)});
    for (int i = 0; i < 3; ++i) add({Continue(), Wait(0.7)});
    // Up to the staircase by the route of the reference walkthrough, the companion in tow.
    add({Wait(0.5), Tap(1, 4), Wait(1.3), Tap(8, 7), Wait(3.1), png("companion-follows"), Tap(6, 6), Wait(1.3), Tap(8, 5),
         Wait(1.1), Tap(6, 4), Wait(1.1), Tap(4, 7), Wait(2.9), Tap(3, 6), Wait(1.1), Tap(3, 5), Wait(0.7), Tap(10, 1),
         Wait(4.7), Tap(10, 6), Wait(5.4), png("floor-2"), Continue(), Wait(0.7)});
    if (withFloorWatch) {
        // The floor watch opens the stairs panel on the current floor; floor 1 is chosen and entered.
        add({{{"click", "GamePanel/LPanel/Tools/Stair/Bg"}}, {{"frames", 20}}, png("stairs-panel"),
             {{"click", "StairPanel/Choose/Stair/Viewport/Content/#1/Bg"}}, {{"frames", 20}}, png("stairs-preview"),
             {{"click", "StairPanel/Enter"}}, Wait(1.5), png("back-on-floor-1")});
    }
    add({{{"click", "GamePanel/RPanel/Setting/Image"}}, {{"frames", 20}}, png("settings"), {{"click", "SettingPanel/ReMain"}},
         Wait(1.5), png("back-to-menu")});
    return steps;
}
