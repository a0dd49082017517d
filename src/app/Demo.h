// The headless demo: a scripted tour of the game that writes numbered screenshots.
#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The tour's steps, with screenshots written into `outDir`. With `newSlot` 0 the tour enters slot
// 1, whose game owns a floor watch and a monster manual, and shows the stairs panel and the
// manual; otherwise it makes a new slot, which becomes row `newSlot` of the list, and plays it.
nlohmann::json DemoSteps(const std::string& outDir, int newSlot);

// The number of screenshots a list of steps writes.
int DemoShotCount(const nlohmann::json& steps);

// A saved game of the reference walkthrough that the tour visits after its own game.
struct DemoVisit {
    std::string name;            // the save's folder name, e.g. "21-floor21"
    std::filesystem::path slot;  // the slot directory to copy into a data directory of its own
    nlohmann::json steps;        // from the menu into the game, then what the visit shows
};

// The visits, from Walkthrough/Saves/<name>/ of the content roots in name order (a root given
// first hides a save of the same name). Each visit enters its game from the menu; a file
// `demo.steps` beside the save (a JSON list of script steps, {"shot": "what"} naming a
// screenshot) says what it does there, otherwise it takes one screenshot named after the save.
// Screenshots are numbered on from `firstShot`.
std::vector<DemoVisit> DemoVisits(const std::string& outDir, int firstShot, std::string& error);
