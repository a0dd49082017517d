// Floors are authored as Tiled maps (JSON .tmj with a shared .tsj tileset); this turns one into
// an ordinary template tree so that floors instantiate like every other template.
#pragma once
#include <filesystem>

#include <nlohmann/json.hpp>

// Throws ContentError naming the file and the fault.
nlohmann::json ConvertTiledMap(const nlohmann::json& map, const std::filesystem::path& file);
