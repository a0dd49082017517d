// The headless demo: a scripted tour of the game that writes numbered screenshots.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

// The tour's steps, with screenshots written into `outDir`. With `withFloorWatch` the tour enters
// slot 1, whose game owns a floor watch, and shows the stairs panel; otherwise it makes a new slot.
nlohmann::json DemoSteps(const std::string& outDir, bool withFloorWatch);
