// Tiny test floors written as Tiled maps under the test's content root, and the real scene
// entering them: rows of text give the tile layers ('#' a tile), objects name their template
// and cell.
#pragma once
#include <string>
#include <vector>

#include "core/PanelManager.h"
#include "core/SceneFixture.h"
#include "floors/AStar.h"
#include "floors/SceneManager.h"

namespace testkit {

struct MapObject {
    std::string group, cls, name;
    int x = 0, y = 0;
    nlohmann::json props = nlohmann::json::array();  // Tiled properties: [{"name","value"}]
};

struct TestMap {
    int roomId = 1;
    int w = 4, h = 3;
    std::vector<std::string> ground, wall, fly;  // top row first; empty: no tiles
    std::vector<MapObject> objects;
    std::string upDoor = "stairParent/UpStair", downDoor = "stairParent/DownStair";
    bool withFlyLayer = true;

    nlohmann::json Json() const {
        using nlohmann::json;
        auto layer = [&](const char* name, const std::vector<std::string>& rows) {
            json data = json::array();
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c) {
                    bool tile = r < static_cast<int>(rows.size()) && c < static_cast<int>(rows[static_cast<size_t>(r)].size()) &&
                                rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#';
                    data.push_back(tile ? 1 : 0);
                }
            return json{{"name", name}, {"type", "tilelayer"}, {"width", w}, {"height", h}, {"visible", true}, {"data", data}};
        };
        json layers = json::array({layer("groundTile", ground), layer("wallTile", wall)});
        if (withFlyLayer) layers.push_back(layer("flyTile", fly));
        std::vector<std::string> groups;
        for (const MapObject& o : objects)
            if (std::find(groups.begin(), groups.end(), o.group) == groups.end()) groups.push_back(o.group);
        for (const std::string& g : groups) {
            json objs = json::array();
            for (const MapObject& o : objects)
                if (o.group == g)
                    objs.push_back({{"name", o.name.empty() ? o.cls : o.name},
                                    {"class", o.cls},
                                    {"x", o.x * 64},
                                    {"y", (h - 1 - o.y) * 64},
                                    {"width", 64},
                                    {"height", 64},
                                    {"properties", o.props}});
            layers.push_back({{"name", g}, {"type", "objectgroup"}, {"objects", objs}});
        }
        json props = json::array({json{{"name", "roomId"}, {"value", roomId}}});
        if (!upDoor.empty()) props.push_back({{"name", "upDoor"}, {"value", upDoor}});
        if (!downDoor.empty()) props.push_back({{"name", "downDoor"}, {"value", downDoor}});
        json tiles = json::array({json{{"id", 0}, {"properties", json::array({json{{"name", "picture"}, {"value", "Art/Wall"}}})}}});
        return {{"width", w},
                {"height", h},
                {"tilewidth", 64},
                {"tileheight", 64},
                {"orientation", "orthogonal"},
                {"layers", layers},
                {"properties", props},
                {"tilesets", json::array({json{{"firstgid", 1}, {"tiles", tiles}}})}};
    }
};

class FloorTest : public SceneTest {
protected:
    void WriteMap(const TestMap& m) { WriteFile(content_ / ("Lv/Lv" + std::to_string(m.roomId) + ".tmj"), m.Json()); }

    // The scene past the main menu (closed as entering a game closes it), with the companion's
    // greeting of a new game already seen.
    void StartQuiet() {
        Start();
        PanelManager::Close("MainPanel");
        gm()->data.isNew = false;
    }
    // CreateLv from inside a frame, then the frames the floor needs: built, grid, restored, set up.
    void EnterFloor(int id, bool isUp = true) {
        gm()->isUp = isUp;
        InFrame([this, id] { gm()->CreateLv(id); });
        Step(3);
    }
    int CurrentRoom() {
        SceneDataSetting* s = gm()->currLv ? SceneManager::CurrentData() : nullptr;
        return s ? s->roomId : -1;
    }
    SceneDataSetting* Room() { return SceneManager::CurrentData(); }
    GameObject* Object(const std::string& path) {
        GameObject* lv = gm()->currLv.get();
        return lv ? lv->Find(path) : nullptr;
    }
    AStarType TypeAt(int x, int y) {
        AStarNode* n = AStar::Instance()->GetNode(x, y);
        return n ? n->type : static_cast<AStarType>(-1);
    }
    int WeightAt(int x, int y) {
        AStarNode* n = AStar::Instance()->GetNode(x, y);
        return n ? n->weight : -1;
    }
    // Puts the hero on a cell; the contact step of the next frame sees him there.
    void HeroTo(int x, int y) {
        hero()->gameObject()->SetPosition({static_cast<float>(x), static_cast<float>(y), 0});
        Step();
    }
    Vec3 HeroPos() { return hero()->gameObject()->Position(); }
    // The transition that a staircase or the stairs panel opened, run to its end.
    void FinishTransition() { StepSeconds(1.0f); }
};

}  // namespace testkit
