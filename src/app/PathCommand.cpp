// `tower path`.
#include "app/PathCommand.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "floors/AStarGrid.h"
#include "floors/AStarSearch.h"
#include "platform/JsonInput.h"
#include "platform/Log.h"

namespace {

using nlohmann::json;

// Writes `out` only on success. A number with a fraction part, even 3.0, is stored as a float and
// refused.
bool Int32(const json& j, int32_t& out) {
    if (!j.is_number_integer()) return false;
    // Unsigned values are compared before any signed read: 18446744073709551615 read as int64_t
    // would become -1 and pass the range test.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    } else {
        int64_t v = j.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    }
    out = static_cast<int32_t>(j.get<int64_t>());
    return true;
}

// The size test shields the two index reads. x may already be written when y turns out to be
// wrong.
bool Point(const json& j, int32_t& x, int32_t& y) { return j.is_array() && j.size() == 2 && Int32(j[0], x) && Int32(j[1], y); }

std::optional<AStarType> TypeNamed(const std::string& name) {
    if (name == "Run") return AStarType::Run;
    if (name == "Stop") return AStarType::Stop;
    if (name == "Fly") return AStarType::Fly;
    if (name == "Enemy") return AStarType::Enemy;
    return std::nullopt;
}

}  // namespace

int PathCommand::Run(const std::string& text, std::ostream& out, std::string& error) {
    Request req;
    if (!Read(text, req, error)) return 2;
    // dump() without an indent gives a single line, and the ordered JSON keeps "path" before
    // "log".
    out << Answer(req).dump() << "\n";
    return 0;
}

// The grid is filled while the cells are still being checked, so a false return can leave
// `request` half filled; it must not be searched then.
bool PathCommand::Read(const std::string& text, Request& request, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "path: " + why;
        return false;
    };
    std::string why;
    std::optional<json> parsed = ParseJson(text, why);
    if (!parsed) return fail("input is not valid JSON: " + why);
    const json& req = *parsed;
    if (!req.is_object()) return fail("expected one JSON object");
    // A misspelt member such as "hasfly" is reported here instead of quietly leaving its default
    // in force.
    for (const auto& [key, value] : req.items())
        if (key != "w" && key != "h" && key != "cells" && key != "hasFly" && key != "from" && key != "to")
            return fail("unknown member \"" + key + "\"");

    int32_t w = 0, h = 0;
    // Both sides are bounded before the grid is set up, so a huge number in the request cannot ask
    // for a huge grid.
    if (!req.contains("w") || !Int32(req.at("w"), w) || w < 1 || w > kMaxSide) return fail("\"w\" must be an integer from 1 to " + std::to_string(kMaxSide));
    if (!req.contains("h") || !Int32(req.at("h"), h) || h < 1 || h > kMaxSide) return fail("\"h\" must be an integer from 1 to " + std::to_string(kMaxSide));
    bool hasFly = false;
    if (req.contains("hasFly")) {
        if (!req.at("hasFly").is_boolean()) return fail("\"hasFly\" must be true or false");
        hasFly = req.at("hasFly").get<bool>();
    }
    int32_t fx = 0, fy = 0, tx = 0, ty = 0;
    // Only the shape is checked here: a start or goal beyond the grid's sides is passed on to the
    // search as it stands.
    if (!req.contains("from") || !Point(req.at("from"), fx, fy)) return fail("\"from\" must be [x, y] with integers");
    if (!req.contains("to") || !Point(req.at("to"), tx, ty)) return fail("\"to\" must be [x, y] with integers");

    AStarGrid& grid = request.grid;
    // Must come before the cells, as their bounds check and their writes go to this grid.
    grid.Init(w, h);
    if (req.contains("cells")) {
        const json& cells = req.at("cells");
        if (!cells.is_array()) return fail("\"cells\" must be an array");
        for (size_t i = 0; i < cells.size(); ++i) {
            const json& c = cells[i];
            std::string at = "cells[" + std::to_string(i) + "]";
            if (!c.is_object()) return fail(at + " must be an object");
            for (const auto& [key, value] : c.items())
                if (key != "x" && key != "y" && key != "type" && key != "weight") return fail(at + ": unknown member \"" + key + "\"");
            int32_t x = 0, y = 0, weight = 0;
            if (!c.contains("x") || !Int32(c["x"], x) || !c.contains("y") || !Int32(c["y"], y))
                return fail(at + ": \"x\" and \"y\" must be integers");
            // Stands before SetType and SetWeight so that neither gets a cell outside the grid.
            if (grid.IsBoundle(x, y)) return fail(at + ": cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the grid");
            // Both "type" and "weight" may be left out: {"x":1,"y":2} sets Run with weight 0.
            AStarType type = AStarType::Run;
            if (c.contains("type")) {
                // A value that is no string becomes nullopt before get<std::string>() could throw,
                // and so gives the same message as an unknown name.
                std::optional<AStarType> t = c["type"].is_string() ? TypeNamed(c["type"].get<std::string>()) : std::nullopt;
                if (!t) return fail(at + ": \"type\" must be one of Run, Stop, Fly, Enemy");
                type = *t;
            }
            if (c.contains("weight") && !Int32(c["weight"], weight)) return fail(at + ": \"weight\" must be a 32-bit integer");
            grid.SetType(x, y, type);
            grid.SetWeight(x, y, weight);
        }
    }

    request.hasFly = hasFly;
    request.fx = fx, request.fy = fy, request.tx = tx, request.ty = ty;
    return true;
}

nlohmann::ordered_json PathCommand::Answer(Request& req) {
    Log::SetEcho(false);  // the lines go into the answer instead
    // The result is dropped on purpose: lines captured earlier must not show up in this answer's
    // log.
    Log::TakeCaptured();
    AStarSearch search;
    std::optional<std::vector<AStarNode*>> path = search.SeekPath(req.grid, req.hasFly, req.fx, req.fy, req.tx, req.ty);
    nlohmann::ordered_json answer = nlohmann::ordered_json::object();
    // No path gives null, which stays distinct from a path without nodes, an empty array.
    if (path) {
        answer["path"] = nlohmann::ordered_json::array();
        for (const AStarNode* n : *path) answer["path"].push_back({n->gridPos.x, n->gridPos.y});
    } else {
        answer["path"] = nullptr;
    }
    answer["log"] = Log::TakeCaptured();
    return answer;
}
