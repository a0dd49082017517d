// Reading, converting and building a floor for the check, and the walkable grid its rules share.
#include "app/CheckedFloor.h"

#include <algorithm>
#include <deque>

#include "floors/SceneDataSetting.h"
#include "floors/SceneManager.h"
#include "platform/ContentError.h"
#include "platform/Math.h"
#include "platform/Resources.h"
#include "platform/TileLayer.h"
#include "platform/TiledMap.h"

namespace fs = std::filesystem;
using nlohmann::json;

// Turns a Tiled map into a floor that rules can inspect: the map is parsed, converted to a
// template tree and built into the object's own scratch world, then its walkable cells are
// measured. A failed parse or conversion is reported as a fault and yields null. The grid is
// filled last because it reads the built objects, and the reachability search relies on both the
// grid and the staircase objects found through the scene manager.
std::unique_ptr<CheckedFloor> CheckedFloor::Load(const std::string& resource, const fs::path& file, CheckFindings& out) {
    std::unique_ptr<CheckedFloor> floor(new CheckedFloor());
    CheckedFloor& f = *floor;
    f.resource = resource;
    f.path = file;
    f.file = file.string();
    try {
        f.map = Resources::ReadJsonFile(file);
    } catch (const ContentError& e) {
        out.Fault(f.file, "file", "json", e.what());
        return nullptr;
    }
    json tree;
    try {
        tree = ConvertTiledMap(f.map, file);
    } catch (const ContentError& e) {
        out.Fault(f.file, "map", "-", e.what());
        return nullptr;
    }
    for (const json& l : f.map["layers"]) f.layers.insert(l.value("name", std::string()));
    for (const json& p : f.map.value("properties", json::array()))
        if (p.is_object() && p.contains("name")) f.props[p.value("name", std::string())] = p.value("value", json());
    f.built = BuildTemplate(f.scratch, Template(resource, f.file, tree));
    f.root = f.built.tree.get();
    f.setting = f.root->GetComponent<SceneDataSetting>();
    f.sm = f.root->GetComponent<SceneManager>();
    // The measuring dereferences setting unchecked, so it needs a whole floor. Otherwise w and h
    // stay 0 and no cell counts as walkable.
    if (f.Whole()) f.MeasureGrid();
    return floor;
}

// Exact halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4.
std::pair<int, int> CheckedFloor::Cell(const GameObject* o) {
    Vec3 p = o->Position();
    return {RoundHalfEven(p.x), RoundHalfEven(p.y)};
}

void CheckedFloor::MeasureGrid() {
    // A property that is absent or not an integer, such as the string "11", yields the fallback.
    auto prop = [&](const char* name, int fallback) {
        auto it = props.find(name);
        return it != props.end() && it->second.is_number_integer() ? it->second.get<int>() : fallback;
    };
    w = prop("mapW", map.value("width", 0));
    h = prop("mapH", map.value("height", 0));
    // Cells that no tile covers keep this 0 and count as walkable.
    kind.assign(static_cast<size_t>(std::max(0, w * h)), 0);
    for (auto [layer, k] : {std::pair{"wallTile", 0}, {"groundTile", 1}, {"flyTile", 2}})
        if (GameObject* lo = root->Find(layer))
            if (auto* tl = lo->GetComponent<TileLayer>()) {
                tl->Decode();
                for (int y = 0; y < tl->height; ++y)
                    for (int x = 0; x < tl->width; ++x)
                        if (tl->HasTile(x, y)) {
                            Vec3 c = tl->CellToWorld(x, y);
                            std::pair<int, int> cell{RoundHalfEven(c.x + 0.5f), RoundHalfEven(c.y + 0.5f)};
                            // Cells are stored row by row: with w = 11, cell (3, 2) is index 2 *
                            // 11 + 3 = 25. Tiles outside the grid are dropped.
                            if (Inside(cell)) kind[static_cast<size_t>(cell.second * w + cell.first)] = k;
                        }
            }
    // Blocking hazards close their cells (those with a template and markers: the others are
    // faults of their own).
    if (GameObject* g = setting->speStopItemParent.get())
        for (size_t i = 0; i < g->ChildCount(); ++i) {
            GameObject* o = g->Child(i);
            if (o->templatePath.empty()) continue;
            if (GameObject* pos = o->Find("Pos"))
                for (size_t k = 0; k < pos->ChildCount(); ++k)
                    if (auto c = Cell(pos->Child(k)); Inside(c)) kind[static_cast<size_t>(c.second * w + c.first)] = 1;
        }
}

GameObject* CheckedFloor::ArrivalSpot() const {
    GameObject* down = sm ? sm->downDoor.get() : nullptr;
    return down ? down->Find("downPos") : nullptr;
}

// Returns the parent whose children mark the cells, not a cell itself; null when any link is
// missing.
GameObject* CheckedFloor::UpCells() const {
    GameObject* up = sm ? sm->upDoor.get() : nullptr;
    return up ? up->Find("Pos") : nullptr;
}

// Breadth-first search in four directions. False means the search ran dry, while an empty result
// means it could not start.
std::optional<bool> CheckedFloor::UpInPlainReach() const {
    GameObject* spot = ArrivalSpot();
    GameObject* upPos = UpCells();
    if (!spot || !upPos || upPos->ChildCount() == 0 || !Walkable(Cell(spot))) return std::nullopt;
    auto start = Cell(spot), goal = Cell(upPos->Child(0));
    std::vector<char> seen(kind.size(), 0);
    std::deque<std::pair<int, int>> open{start};
    seen[static_cast<size_t>(start.second * w + start.first)] = 1;
    while (!open.empty()) {
        auto c = open.front();
        open.pop_front();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            std::pair<int, int> n{c.first + dx, c.second + dy};
            // Tested before walkability, so the staircase may stand on a closed cell and still be
            // reached from beside it.
            if (n == goal) return true;
            if (!Walkable(n) || seen[static_cast<size_t>(n.second * w + n.first)]) continue;
            // Marked when queued, not when taken out, so no cell enters the queue twice.
            seen[static_cast<size_t>(n.second * w + n.first)] = 1;
            open.push_back(n);
        }
    }
    return false;
}
