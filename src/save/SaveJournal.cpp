// The journal's JSON form.
#include "save/SaveJournal.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

// Writes the journal as one compact JSON object, {"files":[...]}, which FromText reads back. Bytes
// that are not valid UTF-8 become replacement characters, since dump would otherwise throw on
// them.
std::string SaveJournal::ToText() const {
    json files = json::array();
    for (const Entry& e : entries) {
        json f = {{"dir", e.dir}, {"name", e.name}, {"had", e.had}};
        // FromText demands "fresh" in exactly this case, so the two conditions must change
        // together.
        if (!e.had) f["fresh"] = e.fresh;
        files.push_back(std::move(f));
    }
    return json{{"files", std::move(files)}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The leading-dot test also bars "." and "..". The NUL test bars a name that a C path call would
// cut short.
bool SaveJournal::IsPlainName(std::string_view name) {
    return !name.empty() && name.size() <= 255 && name[0] != '.' && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::optional<SaveJournal> SaveJournal::FromText(std::string_view text, std::string& why) {
    // With exceptions off, broken text comes back as a discarded value, which the next test
    // catches.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("files") || !j["files"].is_array()) {
        why = "不是存档日志";
        return std::nullopt;
    }
    SaveJournal out;
    for (const json& f : j["files"]) {
        if (!f.is_object() || !f.contains("dir") || !f["dir"].is_string() || !f.contains("name") || !f["name"].is_string() ||
            !f.contains("had") || !f["had"].is_boolean()) {
            why = "存档日志的条目不完整";
            return std::nullopt;
        }
        Entry e;
        e.dir = f["dir"].get<std::string>();
        e.name = f["name"].get<std::string>();
        e.had = f["had"].get<bool>();
        // An empty directory stands for the slot, but an empty name is refused. One bad entry
        // refuses the whole journal, so the caller never gets half a list.
        if (!IsPlainName(e.name) || (!e.dir.empty() && !IsPlainName(e.dir))) {
            why = "存档日志里的名字不是存档文件：" + e.dir + "/" + e.name;
            return std::nullopt;
        }
        if (!e.had) {
            if (!f.contains("fresh") || !f["fresh"].is_string()) {
                why = "存档日志的条目不完整";
                return std::nullopt;
            }
            e.fresh = f["fresh"].get<std::string>();
        }
        out.entries.push_back(std::move(e));
    }
    if (out.entries.empty()) {
        why = "存档日志是空的";
        return std::nullopt;
    }
    return out;
}
