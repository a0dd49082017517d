// The demo tour: the menu and the save slots, a new game's greeting, a walk on floor 1 with its
// path markers, a key and a door, the companion talking and joining, the monster overlays and the
// monster manual, a fight mid-blow, a coin flying to the hero, the demon king and the climb to
// floor 2, a purchase at the attribute shop and its refusal once the coins are spent, a fight
// refused as too dangerous, the stairs panel with its preview and a trip back down, the settings,
// and back to the menu.
#include "app/Demo.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/InputFile.h"
#include "platform/Resources.h"

using nlohmann::json;

namespace {
json Tap(int x, int y) { return {{"tapCell", {x, y}}}; }
json Wait(double s) { return {{"wait", s}}; }
json Click(const char* path) { return {{"click", path}}; }
json Frames(int n) { return {{"frames", n}}; }
// A tap anywhere continues a dialogue; a line takes 0.3 s to go and 0.3 s to come.
json Continue() { return {{"tapScreen", {640, 160}}}; }
// Frames until the walk, the fight or the dialogue line has come to rest.
json Settle() { return {{"settle", 30}}; }
json OpenShop() { return {{"open", "ShopPanel"}, {"args", {1}}}; }
}  // namespace

json DemoSteps(const std::string& outDir, int newSlot) {
    const bool seeded = newSlot == 0;
    int shot = 0;
    auto png = [&](const char* what) {
        char name[64];
        std::snprintf(name, sizeof name, "/%02d-%s.png", ++shot, what);
        return json{{"shot", outDir + name}};
    };
    json steps = json::array({
        Frames(30),
        png("main-menu"),
        Click("MainPanel/Start"),
        Frames(20),
        png("save-slots"),
    });
    auto add = [&](std::initializer_list<json> more) {
        for (const json& s : more) steps.push_back(s);
    };
    if (!seeded) {
        std::string row = "GameSavePanel/Main/View/Viewport/Content/#" + std::to_string(newSlot) + "/Choose/Image";
        add({Click("GameSavePanel/Content/New/Image"), Frames(20), {{"click", row}}, Frames(10), png("new-slot")});
    }
    add({Click("GameSavePanel/Content/Enter/Image"), Wait(0.35), png("transition"), Wait(1.65), png("greeting")});
    for (int i = 0; i < 4; ++i) add({Continue(), Settle()});
    // The key above the start: the walk shows its markers, and the companion's tip follows.
    add({Tap(5, 3), Wait(0.25), png("walk"), Wait(0.65), Continue(), Settle(), Continue(), Settle()});
    // The yellow door in front of the companion opens, and he talks and joins.
    add({Tap(2, 1), Wait(1.2), png("door-opened"), Settle(), Tap(1, 1), Settle(), png("companion-talks")});
    for (int i = 0; i < 3; ++i) add({Continue(), Settle()});
    add({png("companion-joins")});
    // To the slime on the corridor by the key on the left, the companion in tow.
    auto go = [&](int x, int y) { add({Tap(x, y), Settle()}); };
    go(1, 4);
    go(4, 8);
    // The first fight: blows trade every 0.6 s; the shot catches the hero's second, 2 s after the
    // tap, once the key's notice has gone. Then the companion's line after the first kill.
    add({Tap(5, 8), Wait(2.0), png("battle"), Settle(), Continue(), Settle(), Continue(), Settle()});
    // Every monster left shows what its fight would cost, and the manual lists the floor's kinds.
    add({Click("GamePanel/RPanel/ShowInfo/Close"), Frames(10), png("forecast-overlay")});
    if (seeded)
        add({Click("GamePanel/LPanel/Tools/Monster/Bg"), Frames(20), png("monster-manual"), Click("EnemyInfoPanel/Close"), Wait(0.3)});
    // Through the door to the red slime, the one monster here that pays, fought from beside the
    // key so that its coin flies sideways: its sixth wound kills it 6.7 s after the tap, and the
    // coin reaches the hero about 0.4 s later.
    add({Tap(8, 7), Wait(1.0), png("companion-follows"), Settle()});
    go(8, 5);
    add({Tap(7, 5), Wait(7.0), png("coins-to-hero"), Settle()});
    // Past the demon king, who talks, duels and talks again, to the stairs.
    go(8, 8);
    go(9, 8);
    for (int i = 0; i < 4; ++i) add({Continue(), Settle()});
    add({Tap(10, 6), Settle(), png("floor-2"), Continue(), Settle()});
    // No floor this low has a shop keeper: the shop is opened as its keeper would open it. The
    // slime's coin buys a point of attack; the next purchase costs two, so on the second visit
    // the choices show greyed and a tap shows the refusal.
    add({OpenShop(), Frames(20), png("shop"), Click("ShopPanel/Content/Damage"), Frames(8), png("shop-purchase"), Wait(1.0),
         png("attack-up")});
    add({OpenShop(), Frames(20), Click("ShopPanel/Content/Damage"), Frames(10), png("shop-no-coins"), Click("ShopPanel/Close"), Wait(0.3)});
    // The red slime beside the stairs would cost more than the hero has left after floor 1, and
    // the fight is refused.
    add({Tap(9, 7), Frames(10), png("refused-fight"), Settle()});
    if (seeded) {
        // The floor watch opens the stairs panel on the current floor; floor 1 is chosen and entered.
        add({Click("GamePanel/LPanel/Tools/Stair/Bg"), Frames(20), png("stairs-panel"),
             Click("StairPanel/Choose/Stair/Viewport/Content/#1/Bg"), Frames(20), png("stairs-preview"), Click("StairPanel/Enter"),
             Wait(1.5), png("back-on-floor-1")});
    }
    add({Click("GamePanel/RPanel/Setting/Image"), Frames(20), png("settings"), Click("SettingPanel/ReMain"), Wait(1.5),
         png("back-to-menu")});
    return steps;
}

int DemoShotCount(const json& steps) {
    int n = 0;
    for (const json& s : steps)
        if (s.is_object() && s.contains("shot")) ++n;
    return n;
}

std::vector<DemoVisit> DemoVisits(const std::string& outDir, int firstShot, std::string& error) {
    namespace fs = std::filesystem;
    std::map<std::string, fs::path> saves;  // first root wins, names in order
    for (const fs::path& root : Resources::Instance().Roots()) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(root / "Walkthrough" / "Saves", ec))
            if (e.is_directory(ec) && !e.is_symlink(ec)) saves.emplace(e.path().filename().string(), e.path());
    }
    std::vector<DemoVisit> visits;
    int shot = firstShot;
    for (const auto& [name, slot] : saves) {
        json what = json::array({json{{"shot", name}}});
        std::error_code ec;
        if (fs::is_regular_file(slot / "demo.steps", ec)) {
            std::string text;
            if (!ReadInputFile((slot / "demo.steps").string(), text, error)) return {};
            what = json::parse(text, nullptr, false);
            if (!what.is_array()) {
                error = (slot / "demo.steps").string() + ": not a JSON list of steps";
                return {};
            }
        }
        json steps = json::array({Frames(1), Click("MainPanel/Start"), Frames(10), Click("GameSavePanel/Content/Enter/Image"), Wait(1.5)});
        for (json s : what) {
            if (s.is_object() && s.contains("shot") && s["shot"].is_string()) {
                char file[256];
                std::snprintf(file, sizeof file, "/%02d-%s.png", shot++, s["shot"].get<std::string>().c_str());
                s["shot"] = outDir + file;
            }
            steps.push_back(s);
        }
        visits.push_back({name, slot, steps});
    }
    return visits;
}
