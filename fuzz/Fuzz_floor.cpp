// Fuzzes the floor loader: the bytes of a Tiled map converted into a floor template (its tileset
// from the built-in content) and built into a scratch world.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Instantiate.h"
#include "platform/JsonInput.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/TiledMap.h"
#include "BuildPaths.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetEcho(false);
    std::string error;
    auto j = ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!j) return 0;
    const std::filesystem::path file = std::filesystem::path(TOWER_CONTENT_DIR) / "Lv" / "LvFuzz.tmj";
    try {
        Template t("Lv/LvFuzz", file.string(), ConvertTiledMap(*j, file));
        (void)CheckTemplate(t);
    } catch (const ContentError&) {
    }
    Log::TakeCaptured();
    return 0;
}
