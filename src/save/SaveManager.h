// Save slots: knows the user data directory and the current slot, and turns "save this record
// under that name" into a file location.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SingletonManager.h"
#include "save/FileHandler.h"

class SaveManager : public SingletonManager<SaveManager> {
    TOWER_BEHAVIOUR(SaveManager)
public:
    std::string path;             // the user data directory, from the creation step on
    std::string pathName = "Data";
    int32_t dataNum = 1;
    std::unique_ptr<FileHandler> fileHandler;
    // The settings folder is a link, so the settings are not saved (said once at start-up); the
    // games still are.
    bool settingsRefused = false;

    // The data directory the next SaveManager takes (the command line sets it before start-up).
    static void SetDataDirectory(const std::string& dir);
    static std::string DataDirectory();

    void Awake() override;
    void Init();
    void ChangeDataNum(int32_t num) { dataNum = num; }
    std::string SlotName() const { return pathName + std::to_string(dataNum); }

    template <class T>
    void Save(T& data, const std::string& fileName) {
        fileHandler->Save(data, path, SlotName(), fileName);
    }
    template <class T>
    void Save(const std::string& dataName, T& data, const std::string& fileName) {
        fileHandler->Save(data, path, dataName, fileName);
    }
    template <class T>
    std::optional<T> Load(const std::string& fileName) {
        return fileHandler->Load<T>(path, SlotName(), fileName);
    }
    // Read into `start` rather than a default record.
    template <class T>
    std::optional<T> LoadInto(const std::string& fileName, T start) {
        return fileHandler->Load<T>(path, SlotName(), fileName, std::move(start));
    }
    template <class T>
    std::optional<T> Load(const std::string& dataName, const std::string& fileName) {
        return fileHandler->Load<T>(path, dataName, fileName);
    }
    // Writes the files of one save point as one commit into the current slot. A failure is told
    // to the player by a notice, its reason goes to the log. True when everything landed.
    bool Commit(const SaveCommit& commit);
    static constexpr const char* kFailNotice = "<color=red> 保存失败 </color>";
    void DeleteDirector() { fileHandler->DeleteDirector(path, SlotName()); }
    bool CheckDirector(const std::string& num) { return fileHandler->CheckDirector(path, pathName + num); }
    // The numbers of the slot directories that exist, ascending (see FileHandler::SlotNumbers).
    std::vector<int32_t> SlotNumbers() const;
    // Renumbers the slots down so they run 1..n without a hole, one log line per rename.
    void CloseGaps();
};
