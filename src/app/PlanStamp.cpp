// The plan hash a floor map records, and the check that it still matches its plan.
#include "app/PlanStamp.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

std::string PlanStamp::Hash(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<size_t>(i)] = digits[h & 0xF];
    return out;
}

namespace {

bool Slurp(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The map's "planHash" property, or "" when it has none (or the file does not parse).
std::string RecordedHash(const fs::path& map) {
    std::string text;
    if (!Slurp(map, text)) return "";
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("properties") || !j["properties"].is_array()) return "";
    for (const nlohmann::json& p : j["properties"])
        if (p.is_object() && p.value("name", "") == "planHash" && p.contains("value") && p["value"].is_string())
            return p["value"].get<std::string>();
    return "";
}

}  // namespace

std::vector<std::string> PlanStamp::StaleFaults(const std::map<std::string, fs::path>& plans) {
    std::vector<std::string> faults;
    for (const auto& [resource, file] : plans) {
        std::string name = fs::path(resource).filename().string();  // "LvN"
        std::string rewrite = " (run python3 tools/floorplan.py " + name.substr(2) + ")";
        std::string where = file.string() + ": plan: ";
        // The map of the plan's own content root: a --content root may replace a shipped map
        // without a plan of its own.
        fs::path map = file.parent_path().parent_path() / "Lv" / (name + ".tmj");
        std::error_code ec;
        if (!fs::is_regular_file(map, ec)) {
            faults.push_back(where + "map: no map Lv/" + name + ".tmj written from it" + rewrite);
            continue;
        }
        std::string bytes;
        if (!Slurp(file, bytes)) {
            faults.push_back(where + "file: unreadable");
            continue;
        }
        std::string recorded = RecordedHash(map);
        if (recorded != Hash(bytes))
            faults.push_back(where + "planHash: " + map.string() +
                             (recorded.empty() ? " records no plan hash" : " was written from another version of the plan") + rewrite);
    }
    return faults;
}
