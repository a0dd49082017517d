// Save slots.
#include "save/SaveManager.h"

#include <cstdlib>
#include <filesystem>

#include "platform/Registry.h"

REGISTER_BEHAVIOUR(SaveManager);

namespace {
std::string& Configured() {
    static std::string dir;
    return dir;
}
}  // namespace

void SaveManager::SetDataDirectory(const std::string& dir) { Configured() = dir; }

std::string SaveManager::DataDirectory() {
    if (!Configured().empty()) return Configured();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/tower";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tower";
    return "tower-data";
}

void SaveManager::Awake() {
    SingletonManager::Awake();
    Init();
}

void SaveManager::Init() {
    path = DataDirectory();
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    fileHandler = std::make_unique<FileHandler>(path);
}
