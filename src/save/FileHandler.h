// The only code that touches the file system: records as one-line JSON files, and the
// directory operations the save slots need.
#pragma once
#include <cstdint>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/JsonFields.h"
#include "platform/Log.h"

// Holds no state but the data root it guards (and which linked slots it has already logged). Nothing here throws: failures of saving and
// loading become log lines, and the directory operations do nothing when they cannot act.
class FileHandler {
public:
    // `dataRoot` is the directory the slot directories live in. Deleting, renaming and copying
    // act only on its direct sub-directories; with an empty root any directory is allowed
    // (tests), but symbolic links are refused either way.
    explicit FileHandler(std::string dataRoot = "");

    const std::string& DataRoot() const { return dataRoot_; }

    // Writes `data` as the file join(join(path, pathName), fileName), creating the directory.
    // The text goes to a temporary file beside the target first and is renamed over it, so a
    // failed or interrupted save leaves the previous file whole. Logs "保存成功：" + class name,
    // or "保存失败：" + the reason.
    template <class T>
    void Save(T& data, const std::string& path, const std::string& pathName,
              const std::string& fileName) const;

    // Reads the record back. Nothing (and no log line) when the directory or the file is
    // missing; nothing and a "读取失败；" line when the file cannot be read or holds no JSON
    // object. An object with members of the wrong kind still gives a record, those fields at
    // their constructor values, and one "读取失败；" line naming them. T::AfterLoad(), when T
    // has it, runs on every record returned. `start` is the record the file is read into (a
    // reader that needs settings of its own before reading takes them from it).
    template <class T>
    std::optional<T> Load(const std::string& path, const std::string& pathName,
                          const std::string& fileName, T start = T()) const;

    // Any file's bytes, with the same discipline as records: `WriteBytes` makes the directory
    // join(path, pathName) and replaces `fileName` through a temporary renamed over it; neither
    // follows a link below `path`. False with `why` set on failure; nothing is logged.
    bool WriteBytes(const std::string& path, const std::string& pathName, const std::string& fileName, std::string_view bytes,
                    std::string& why) const;
    bool ReadBytes(const std::string& path, const std::string& pathName, const std::string& fileName, std::string& bytes,
                   std::string& why) const;

    bool CheckFile(const std::string& path, const std::string& pathName) const;
    bool CheckDirector(const std::string& path, const std::string& pathName) const;
    // With any missing parents; an existing directory is left as it is.
    void CreateDirector(const std::string& path, const std::string& pathName) const;
    // Deletes the directory and everything in it; links inside are removed, never followed.
    // True only when a directory was there and is gone now.
    bool DeleteDirector(const std::string& path, const std::string& pathName) const;
    // The numbers N of the real directories `prefix` + N directly inside `path`, ascending.
    // Names that are not the prefix and a decimal number are skipped; so are symbolic links,
    // each logged once.
    std::vector<int32_t> SlotNumbers(const std::string& path, const std::string& prefix) const;
    // Path join: one separator between the parts, an absolute second part stands alone.
    static std::string Combine(const std::string& path, const std::string& pathName);
    // Full paths of the directories directly inside `path` whose names match `pattern`
    // (`*` any run of characters, `?` one character), sorted by name. Links are not listed.
    std::vector<std::string> GetDirectory(const std::string& path,
                                          const std::string& pattern) const;
    // Renames the directory `oriPath` to `newPath`: destination first. Refused when something
    // already exists at `newPath`.
    void ChangeNameDirectory(const std::string& newPath, const std::string& oriPath) const;
    // Copies every file directly inside `path1` into `path2` (created when missing), replacing
    // files of the same name; other files of `path2` stay. Logs "源文件夹不存在" when there is
    // no directory `path1`.
    void CopyDataTo(const std::string& path1, const std::string& path2) const;

    // Writes `bytes` as the file `file` the way records are written: a new temporary beside it
    // (created fresh, never through a link), flushed, then renamed over the target, so a link
    // or a file planted at `file` is replaced, never written through, and a failed write leaves
    // the old file whole. The directory of `file` is the caller's choice and must exist. False
    // with `why` set.
    static bool WriteWhole(const std::string& file, std::string_view bytes, std::string& why);

    // Whether `pattern` (`*`, `?`) matches all of `name`; `?` is one UTF-8 character.
    static bool WildcardMatch(const std::string& pattern, const std::string& name);

    // The reader's bound: a larger record file is refused, and so no larger one is written.
    static constexpr std::uintmax_t kMaxRecordBytes = 16u << 20;
    // The JSON object of a record file's text, or nothing with `why` set: the parsing step of
    // Load, without the file.
    static std::optional<nlohmann::json> ParseRecord(std::string_view text, std::string& why);

private:
    void SaveText(const char* className, const std::string& text, const std::string& path,
                  const std::string& pathName, const std::string& fileName) const;
    // The parsed object, or nothing; logs read and parse failures itself. `where` gets the
    // file's path for later log lines.
    std::optional<nlohmann::json> ReadObject(const std::string& path, const std::string& pathName,
                                             const std::string& fileName,
                                             std::string& where) const;
    // Moves an existing file that no longer reads as a record aside to NAME.unreadable.
    static void MoveAsideUnreadable(int dir, const std::string& fileName, const std::string& where);
    static void ReportProblems(const char* className, const std::string& where,
                               const std::vector<std::string>& problems);
    // Empty when `dir` may be deleted, renamed or copied; otherwise why not.
    std::string Refusal(const std::string& dir) const;

    std::string dataRoot_;
    mutable std::set<std::string> loggedLinks_;
};

template <class T>
void FileHandler::Save(T& data, const std::string& path, const std::string& pathName,
                       const std::string& fileName) const {
    std::string text;
    try {
        // Text that is not valid UTF-8 is written with replacement characters rather than
        // refused: a save must not fail over one odd name.
        text = ToJson(data).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    } catch (const std::exception& e) {
        Log::Write(std::string("保存失败：") + T::ClassName + ": " + e.what());
        return;
    }
    SaveText(T::ClassName, text, path, pathName, fileName);
}

template <class T>
std::optional<T> FileHandler::Load(const std::string& path, const std::string& pathName,
                                   const std::string& fileName, T start) const {
    std::string where;
    std::optional<nlohmann::json> obj = ReadObject(path, pathName, fileName, where);
    if (!obj) return std::nullopt;
    T rec = std::move(start);
    const std::vector<std::string> problems = FromJson(*obj, rec);
    if (!problems.empty()) ReportProblems(T::ClassName, where, problems);
    if constexpr (requires { rec.AfterLoad(); }) rec.AfterLoad();
    return rec;
}
