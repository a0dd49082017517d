// Save slots.
#include "save/SaveManager.h"

#include <cstdlib>
#include <cstdio>
#include <filesystem>

#include "core/TipManager.h"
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
    // The settings folder is entered without following links; say so once, where the player
    // sees it, rather than in every failed save.
    settingsRefused = std::filesystem::is_symlink(std::filesystem::path(path) / "Game", ec);
    if (settingsRefused) {
        const std::string line = "数据文件夹里的 Game 是符号链接，不读也不写：设置不会保存";
        std::fprintf(stderr, "tower: %s\n", line.c_str());
        Log::Write(line);
    }
    // Before anything reads a slot: a save cut short by a crash is finished or discarded here.
    fileHandler->Recover();
    CloseGaps();
}

bool SaveManager::Commit(const SaveCommit& commit) {
    std::string why;
    if (fileHandler->Commit(commit, path, SlotName(), why)) return true;
    Log::Write("保存失败：" + commit.ClassNames() + " " + FileHandler::Combine(path, SlotName()) + ": " + why);
    if (TipManager::Exists()) TipManager::Instance()->CreateInfo(kFailNotice);
    return false;
}

std::vector<int32_t> SaveManager::SlotNumbers() const { return fileHandler->SlotNumbers(path, pathName); }

void SaveManager::CloseGaps() {
    // An interrupted renumbering leaves a hole (Data1, Data3): the panel's rows are slot
    // numbers, so every game behind the hole would be out of reach.
    const std::vector<int32_t> numbers = SlotNumbers();
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int32_t want = static_cast<int32_t>(i) + 1;
        if (numbers[i] == want) continue;
        const std::string from = pathName + std::to_string(numbers[i]), to = pathName + std::to_string(want);
        fileHandler->ChangeNameDirectory(FileHandler::Combine(path, to), FileHandler::Combine(path, from));
        if (fileHandler->CheckDirector(path, to) && !fileHandler->CheckDirector(path, from))
            Log::Write("存档编号有空缺：" + from + " 改名为 " + to);
        else
            return;  // the rest keep their numbers; the listing still shows them in order
    }
}
