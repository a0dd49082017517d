// The demo tour: the menu, a new slot, floor 1 with the HUD, the settings, and back.
#include "app/Demo.h"

using nlohmann::json;

json DemoSteps(const std::string& outDir) {
    int shot = 0;
    auto png = [&](const char* what) {
        char name[64];
        std::snprintf(name, sizeof name, "/%02d-%s.png", ++shot, what);
        return json{{"shot", outDir + name}};
    };
    return json::array({
        {{"frames", 30}},
        png("main-menu"),
        {{"click", "MainPanel/Start"}},
        {{"frames", 20}},
        png("save-slots"),
        {{"click", "GameSavePanel/Content/New/Image"}},
        {{"frames", 20}},
        png("new-slot"),
        {{"click", "GameSavePanel/Content/Enter/Image"}},
        {{"wait", 0.35}},
        png("transition"),
        {{"wait", 1.2}},
        png("floor-1"),
        {{"click", "GamePanel/RPanel/Setting/Image"}},
        {{"frames", 20}},
        png("settings"),
        {{"click", "SettingPanel/ReMain"}},
        {{"wait", 1.5}},
        png("back-to-menu"),
    });
}
