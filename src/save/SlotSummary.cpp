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

// Hands the reader only the members a row shows: the others are not in the scanned object, so
// looking each of them up would leave them alone all the same, only slower.
class ShownOnly final : public FieldVisitor {
public:
    // Keeps only a reference, so the wrapped visitor must outlive this one.
    explicit ShownOnly(FieldVisitor& to) : to_(to) {}
    void Field(const char* name, bool& v) override { Pass(name, v); }
    void Field(const char* name, int32_t& v) override { Pass(name, v); }
    void Field(const char* name, int64_t& v) override { Pass(name, v); }
    void Field(const char* name, float& v) override { Pass(name, v); }
    void Field(const char* name, std::string& v) override { Pass(name, v); }
    void Field(const char* name, std::vector<bool>& v) override { Pass(name, v); }
    void Field(const char* name, std::vector<std::string>& v) override { Pass(name, v); }
    void Field(const char* name, Vec2& v) override { Pass(name, v); }
    void Field(const char* name, Vec3& v) override { Pass(name, v); }
    void Field(const char* name, Color& v) override { Pass(name, v); }
    void Field(const char* name, RefBase& v) override { Pass(name, v); }
    // A list arrives through its own call rather than Field, so it can't go through Pass and
    // repeats the same test.
    void List(const char* name, ListAccess& list) override {
        if (SlotSummary::Shown(name)) to_.List(name, list);
    }

private:
    // V keeps the member's static type, so the call below picks the matching Field overload of the
    // wrapped visitor.
    template <class V>
    void Pass(const char* name, V& v) {
        if (SlotSummary::Shown(name)) to_.Field(name, v);
    }
    FieldVisitor& to_;
};

}  // namespace

// An exact match of the whole name. QuickFrom uses this test twice, for the scan of the text and
// for the visit of the fields, so a name added to the list reaches both.
bool SlotSummary::Shown(std::string_view member) {
    static constexpr std::string_view kShown[] = {"quitLv", "playTimer", "playerName", "hp",      "attack", "armor",
                                                  "redKey", "yellowKey", "blueKey",    "coin",    "isClear"};
    for (std::string_view m : kShown)
        if (m == member) return true;
    return false;
}

// O_NONBLOCK keeps the open from waiting on a pipe that has no writer, and O_NOCTTY keeps a
// terminal from becoming the controlling one. The caller owns the descriptor and must close it.
int SlotSummary::OpenPlain(const std::string& file) {
    return ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

// Reads the text up to the record size limit, scans out the shown members and visits a new
// MainData with them. A failure at any step gives nothing. The descriptor stays open for the
// caller to close.
std::optional<MainData> SlotSummary::QuickFrom(int fd) {
    std::string text, why;
    if (!ReadInputFd(fd, text, why, FileHandler::kMaxRecordBytes, true)) return std::nullopt;
    std::optional<nlohmann::json> j = RecordScan::Members(text, &SlotSummary::Shown);
    if (!j) return std::nullopt;
    MainData rec;
    JsonFieldReader reader(*j);
    ShownOnly shown(reader);
    rec.VisitFields(shown);
    // One fault in a shown member drops the whole quick record, and AfterLoad runs only on a
    // record read without problems.
    if (!reader.Problems().empty()) return std::nullopt;
    rec.AfterLoad();
    return rec;
}

std::optional<MainData> SlotSummary::Quick(const std::string& file) {
    const int fd = OpenPlain(file);
    if (fd < 0) return std::nullopt;
    // The result is held until the descriptor is closed, so both outcomes of QuickFrom release it.
    std::optional<MainData> rec = QuickFrom(fd);
    ::close(fd);
    return rec;
}

// Whenever the quick way gives nothing, the slot is read a second time by the full reader, so a
// faulty slot costs more than a sound one.
MainData SlotSummary::Read(SaveManager& sm, const std::string& slotDir) {
    if (std::optional<MainData> quick = Quick(FileHandler::Combine(FileHandler::Combine(sm.path, slotDir), "MainData")))
        return std::move(*quick);
    return Full(sm, slotDir);
}

MainData SlotSummary::Full(SaveManager& sm, const std::string& slotDir) {
    std::optional<MainData> d = sm.Load<MainData>(slotDir, "MainData");
    return d ? *d : MainData::Fresh();
}
