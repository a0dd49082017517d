// A template file as `tower check` reads it: its resource name, its file and its JSON object.
#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/CheckFindings.h"

struct CheckedTemplate {
    std::string resource;
    std::string file;
    nlohmann::json json;

    // Empty, with the fault reported, when the file is no JSON object.
    static std::optional<CheckedTemplate> Load(const std::string& resource, const std::filesystem::path& file, CheckFindings& out);
};
