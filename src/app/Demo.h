// The headless demo: a scripted tour of the game that writes numbered screenshots.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

// The tour's steps, with screenshots written into `outDir`. With `newSlot` 0 the tour enters slot
// 1, whose game owns a floor watch and a monster manual, and shows the stairs panel and the
// manual; otherwise it makes a new slot, which becomes row `newSlot` of the list, and plays it.
nlohmann::json DemoSteps(const std::string& outDir, int newSlot);
