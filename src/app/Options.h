// The command line: `tower`, `tower script FILE`, `tower demo`, `tower path`, `tower forecast`, and the common options.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct Options {
    std::string command = "play";  // play | script | demo | path | forecast | check
    std::string file;              // script file
    std::string dataDir;           // --data-dir
    std::vector<std::string> contentDirs;  // --content (searched before the built-in content)
    int width = 1280, height = 720;        // --size WxH
    bool fullscreen = false;
    std::optional<int> floor;      // --floor N: every floor change builds this floor
    std::optional<unsigned> seed;  // --seed N
    bool lowEffects = false;       // --low-effects
    std::string outDir;            // --out DIR (demo screenshots)
    std::string renderer = "auto"; // --renderer software | accelerated | auto (the window only)
};

// Parses argv; on a fault returns nothing and sets `error` to one line.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string Usage();
