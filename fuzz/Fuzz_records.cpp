// Fuzzes the record reader: the bytes of a save file read as each record type, as a load would,
// then written back, as the next save would.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/JsonFields.h"
#include "save/EnemyData.h"
#include "save/FileHandler.h"
#include "save/GameData.h"
#include "save/MainData.h"
#include "save/RoomData.h"

namespace {
template <class T>
void ReadAndWrite(const nlohmann::json& j) {
    T rec;
    FromJson(j, rec);
    if constexpr (requires { rec.AfterLoad(); }) rec.AfterLoad();
    (void)ToJson(rec).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    auto j = FileHandler::ParseRecord(std::string_view(reinterpret_cast<const char*>(data), size), why);
    if (!j) return 0;
    ReadAndWrite<MainData>(*j);
    ReadAndWrite<GameData>(*j);
    ReadAndWrite<RoomData>(*j);
    ReadAndWrite<EnemyData>(*j);
    return 0;
}
