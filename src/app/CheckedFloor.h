// A floor as `tower check` sees it: its Tiled map, the floor built from it as the game builds it,
// and what its tiles and blocking hazards leave walkable.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/CheckFindings.h"
#include "platform/Instantiate.h"
#include "platform/World.h"

class GameObject;
class SceneDataSetting;
class SceneManager;

class CheckedFloor {
public:
    // Null, with the fault reported, when the map does not parse or convert.
    static std::unique_ptr<CheckedFloor> Load(const std::string& resource, const std::filesystem::path& file, CheckFindings& out);

    std::string resource;
    std::filesystem::path path;
    std::string file;  // path as the faults name it
    nlohmann::json map;
    std::set<std::string> layers;                 // the map's layer names
    std::map<std::string, nlohmann::json> props;  // the map's properties by name

    World scratch;
    BuildResult built;
    GameObject* root = nullptr;
    SceneDataSetting* setting = nullptr;
    SceneManager* sm = nullptr;
    // The grid's size and, per cell, 0 walk, 1 stop, 2 fly: the tile layers (a later layer wins,
    // like the game's grid), then the cells of blocking hazards closed. Set only when Whole().
    int w = 0, h = 0;
    std::vector<int> kind;

    // The built root has the floor services the rest of the rules look at.
    bool Whole() const { return setting && sm; }
    bool Inside(std::pair<int, int> c) const { return c.first >= 0 && c.second >= 0 && c.first < w && c.second < h; }
    bool Walkable(std::pair<int, int> c) const { return Inside(c) && kind[static_cast<size_t>(c.second * w + c.first)] == 0; }
    // Whether the up staircase can be reached from the arrival spot with every door open and
    // every monster and character out of the way (only walls, flight-only cells and blocking
    // hazards stop); empty when there is no walkable arrival spot or up staircase to measure.
    std::optional<bool> UpInPlainReach() const;
    // The arrival spot (the down staircase's "downPos") and the up staircase's first cell.
    GameObject* ArrivalSpot() const;
    GameObject* UpCells() const;

    // The cell of a world position.
    static std::pair<int, int> Cell(const GameObject* o);
    static std::string CellText(std::pair<int, int> c) { return "(" + std::to_string(c.first) + ", " + std::to_string(c.second) + ")"; }

private:
    CheckedFloor() = default;
    void MeasureGrid();
};
