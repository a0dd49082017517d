// The headless demo: a scripted tour of the game that writes numbered screenshots.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

// The tour's steps, with screenshots written into `outDir`.
nlohmann::json DemoSteps(const std::string& outDir);
