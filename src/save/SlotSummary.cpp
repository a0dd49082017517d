// The save-slot rows' reader.
#include "save/SlotSummary.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <string_view>

#include "platform/InputFile.h"
#include "platform/JsonFields.h"
#include "save/FileHandler.h"
#include "save/RecordScan.h"
#include "save/SaveManager.h"

namespace {

// The text of a regular file reached without following a link at its own name, or nothing.
std::optional<std::string> ReadPlain(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::string text, why;
    const bool ok = ReadInputFd(fd, text, why, FileHandler::kMaxRecordBytes, true);
    ::close(fd);
    if (!ok) return std::nullopt;
    return text;
}

}  // namespace

bool SlotSummary::Shown(std::string_view member) {
    static constexpr std::string_view kShown[] = {"quitLv", "playTimer", "playerName", "hp",      "attack", "armor",
                                                  "redKey", "yellowKey", "blueKey",    "coin",    "isClear"};
    for (std::string_view m : kShown)
        if (m == member) return true;
    return false;
}

MainData SlotSummary::Read(SaveManager& sm, const std::string& slotDir) {
    auto full = [&] {
        std::optional<MainData> d = sm.Load<MainData>(slotDir, "MainData");
        return d ? *d : MainData::Fresh();
    };
    std::optional<std::string> text = ReadPlain(FileHandler::Combine(FileHandler::Combine(sm.path, slotDir), "MainData"));
    if (!text) return full();
    std::optional<nlohmann::json> j = RecordScan::Members(*text, &SlotSummary::Shown);
    if (!j) return full();
    MainData rec;
    if (!FromJson(*j, rec).empty()) return full();
    rec.AfterLoad();
    return rec;
}
