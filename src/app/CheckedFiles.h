// The content files `tower check` looks at, each resource once, from the first root that has it,
// as the game would load it.
#pragma once
#include <filesystem>
#include <map>
#include <string>

struct CheckedFiles {
    // Resource name ("Templates/GreenSlime", "Lv/Lv3", ...) -> the file that provides it.
    std::map<std::string, std::filesystem::path> templates, floors, walkthrough, plans;

    // Under the resource roots in use, a --content root first.
    static CheckedFiles Gather();
};
