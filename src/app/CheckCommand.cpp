// Content validation: files parse, templates build, floors have their layers, properties,
// markers and staircases, each floor's up staircase can be reached from its arrival point by any
// player who starts there with no keys, the staircases of neighbouring floors meet, every monster
// kind has the parts the battle and the overlay look up, and no floor plan is newer than its map.
#include "app/CheckCommand.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <set>

#include "app/FloorSoundness.h"
#include "app/PlanStamp.h"
#include "app/ScriptRunner.h"
#include "combat/BaseEnemy.h"
#include "floors/SceneDataSetting.h"
#include "floors/SceneManager.h"
#include "floors/UpDownDoor.h"
#include "hero/KeyDoor.h"
#include "hero/CheckEnemy.h"
#include "items/BaseItem.h"
#include "items/BaseSpeItem.h"
#include "platform/InputFile.h"
#include "platform/Instantiate.h"
#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "platform/TileLayer.h"
#include "platform/TiledMap.h"
#include "platform/World.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The names a behaviour's field list offers.
class FieldNames final : public FieldVisitor {
public:
    std::set<std::string> names;
    void Field(const char* n, bool&) override { names.insert(n); }
    void Field(const char* n, int32_t&) override { names.insert(n); }
    void Field(const char* n, int64_t&) override { names.insert(n); }
    void Field(const char* n, float&) override { names.insert(n); }
    void Field(const char* n, std::string&) override { names.insert(n); }
    void Field(const char* n, std::vector<bool>&) override { names.insert(n); }
    void Field(const char* n, std::vector<std::string>&) override { names.insert(n); }
    void Field(const char* n, Vec2&) override { names.insert(n); }
    void Field(const char* n, Vec3&) override { names.insert(n); }
    void Field(const char* n, Color&) override { names.insert(n); }
    void Field(const char* n, RefBase&) override { names.insert(n); }
    void List(const char* n, ListAccess&) override { names.insert(n); }
};

std::set<std::string> FieldsOfClass(const std::string& type) {
    FieldNames v;
    if (std::unique_ptr<Behaviour> b = Registry::Create(type)) b->VisitFields(v);
    return v.names;
}

bool IsEnemyClass(const std::string& type) {
    std::unique_ptr<Behaviour> b = Registry::Create(type);
    return dynamic_cast<BaseEnemy*>(b.get()) != nullptr;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string CellText(std::pair<int, int> c) { return "(" + std::to_string(c.first) + ", " + std::to_string(c.second) + ")"; }

struct Checker {
    std::vector<std::string> faults;
    // Per floor number: the file, and the cells of its up and down staircases (when named).
    struct Stairs {
        std::string file;
        std::optional<std::pair<int, int>> up, down;
    };
    std::map<int, Stairs> stairs;

    void Fault(const std::string& file, const std::string& object, const std::string& field, const std::string& what) {
        faults.push_back(file + ": " + object + ": " + field + ": " + what);
    }

    // Dialogue and shop values written in content.
    void Values(const std::string& file, const std::string& object, const json& fields) {
        if (!fields.is_object()) return;
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const std::string& key = it.key();
            if (EndsWith(key, "sayList") && it->is_array()) {
                if (it->empty()) Fault(file, object, key, "empty dialogue");
                for (size_t i = 0; i < it->size(); ++i)
                    if ((*it)[i].is_string() && (*it)[i].get<std::string>().find('|') == std::string::npos)
                        Fault(file, object, key + "[" + std::to_string(i) + "]", "line without \"|\"");
            }
            if (EndsWith(key, "shopNum") && it->is_number_integer() && (*it != 1 && *it != 2))
                Fault(file, object, key, "shop " + it->dump() + " does not exist (1 or 2)");
        }
    }

    // The fields offered by the root components of a template, or nothing when it cannot load.
    std::optional<std::set<std::string>> RootFields(const std::string& path) {
        std::shared_ptr<Template> t = Resources::Instance().LoadTemplate(path);
        if (!t) return std::nullopt;
        std::set<std::string> out;
        const json& root = t->root();
        if (root.contains("template") && root["template"].is_string())
            if (auto inner = RootFields(root["template"].get<std::string>())) out = *inner;
        for (const json& c : root.value("components", json::array()))
            if (c.is_object() && c.contains("type") && c["type"].is_string()) out.merge(FieldsOfClass(c["type"].get<std::string>()));
        return out;
    }

    // Component keys that no field takes, nested "fields", and dialogue values, node by node.
    void Nodes(const std::string& file, const json& node, const std::string& path) {
        if (!node.is_object()) return;
        std::string here = path.empty() ? node.value("name", std::string("(root)")) : path;
        for (const json& c : node.value("components", json::array())) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            std::string type = c["type"].get<std::string>();
            if (!Registry::Has(type)) continue;  // the build reports unknown types
            std::set<std::string> names = FieldsOfClass(type);
            json fields = c;
            fields.erase("type");
            if (auto f = fields.find("fields"); f != fields.end() && f->is_object()) {
                json extra = *f;
                fields.erase(f);
                fields.update(extra);
            }
            for (auto it = fields.begin(); it != fields.end(); ++it)
                if (!names.count(it.key())) Fault(file, here, it.key(), "no such field on " + type);
            Values(file, here, fields);
        }
        if (node.contains("template") && node["template"].is_string() && node.contains("fields")) {
            if (auto names = RootFields(node["template"].get<std::string>()))
                for (auto it = node["fields"].begin(); node["fields"].is_object() && it != node["fields"].end(); ++it)
                    if (!names->count(it.key())) Fault(file, here, it.key(), "no such field on " + node["template"].get<std::string>());
            Values(file, here, node["fields"]);
        }
        const json& kids = node.value("children", json::array());
        for (size_t i = 0; i < kids.size(); ++i)
            Nodes(file, kids[i], here + "/" + kids[i].value("name", kids[i].value("template", std::to_string(i))));
    }

    void TemplateFile(const std::string& resource, const fs::path& file) {
        json j;
        try {
            j = Resources::ReadJsonFile(file);
        } catch (const ContentError& e) {
            Fault(file.string(), "file", "json", e.what());
            return;
        }
        if (!j.is_object()) {
            Fault(file.string(), "file", "json", "a template must be a JSON object");
            return;
        }
        for (const std::string& p : CheckTemplate(Template(resource, file.string(), j))) faults.push_back(p);
        Nodes(file.string(), j, "");
        for (const json& c : j.value("components", json::array()))
            if (c.is_object() && c.contains("type") && c["type"].is_string() && IsEnemyClass(c["type"].get<std::string>())) {
                MonsterTemplate(resource, file.string(), j);
                break;
            }
    }

    // What a floor object can break by its properties: hit points and the boss's three cells.
    void EnemyValues(const std::string& file, const std::string& object, GameObject* o) {
        auto* e = o->GetComponent<BaseEnemy>();
        if (!e) return;
        const EnemyData& d = e->data;
        if (d.maxHp <= 0) Fault(file, object, "data.maxHp", "is " + std::to_string(d.maxHp) + ", a monster needs hit points");
        if (d.currHp != d.maxHp)
            Fault(file, object, "data.currHp",
                  "is " + std::to_string(d.currHp) + " but data.maxHp is " + std::to_string(d.maxHp) + " (a monster starts unhurt)");
        GameObject* pos = o->Find("Pos");
        if (e->isBossFly && (!pos || pos->ChildCount() != 3))
            Fault(file, object, "isBossFly", "a boss flier stands on three cells: \"Pos\" needs 3 markers");
    }

    // A monster kind: the sprite with its two idle frames, its cells, its proximity cross as an
    // enemy check, the overlay and a picture for the information panel.
    void MonsterTemplate(const std::string& resource, const std::string& file, const json& j) {
        World scratch;
        BuildResult built = BuildTemplate(scratch, Template(resource, file, j));
        GameObject* root = built.tree.get();
        if (!root || !root->GetComponent<BaseEnemy>()) return;  // the build reports why
        const std::string object = root->name;
        auto* enemy = root->GetComponent<BaseEnemy>();
        GameObject* ani = root->Find("Ani");
        auto* sprite = ani ? ani->GetComponent<SpriteRenderer>() : nullptr;
        if (!sprite)
            Fault(file, object, "Ani", "no \"Ani\" child with a SpriteRenderer");
        else if (!sprite->picture)
            Fault(file, object, "Ani", "the sprite has no picture");
        else if (sprite->picture.get()->FrameCount() != 2)
            Fault(file, object, "Ani",
                  sprite->picture.path + " has " + std::to_string(sprite->picture.get()->FrameCount()) + " frame(s); a monster idles on 2");
        GameObject* pos = root->Find("Pos");
        if (!pos || pos->ChildCount() == 0) Fault(file, object, "Pos", "no \"Pos\" markers");
        GameObject* check = root->Find("Check");
        auto* ce = check ? check->GetComponent<CheckEnemy>() : nullptr;
        if (!ce)
            Fault(file, object, "Check", "no \"Check\" child with a CheckEnemy");
        else if (ce->type != CheckType::Enemy)
            Fault(file, object, "Check", "the CheckEnemy's checkType is not \"Enemy\"");
        else if (enemy->check.get() != check)
            Fault(file, object, "check", "does not name the \"Check\" child");
        GameObject* info = root->Find("Info");
        if (!info)
            Fault(file, object, "Info", "no \"Info\" overlay child");
        else if (enemy->info.get() != info)
            Fault(file, object, "info", "does not name the \"Info\" child");
        if (!enemy->data.Icon) Fault(file, object, "data.Icon", "\"" + enemy->data.Icon.path + "\" is not a picture");
        EnemyValues(file, object, root);
    }

    void FloorFile(const std::string& resource, const fs::path& file);
    void WayUp(const std::string& f, GameObject* root, const std::vector<int>& kind, int w, int h);
    // The up staircase of floor n stands where the hero arrives on floor n + 1.
    void Continuity() {
        for (const auto& [n, below] : stairs) {
            auto above = stairs.find(n + 1);
            if (above == stairs.end() || !below.up || !above->second.down) continue;
            if (*below.up != *above->second.down)
                Fault(below.file, "map", "upDoor",
                      "the up staircase stands at " + CellText(*below.up) + " but the down staircase of " + above->second.file +
                          " stands at " + CellText(*above->second.down));
        }
    }
    // Hazards stand in their own layer: the walkable kind (burning ground) in speItemParent, every
    // other kind in speStopItemParent, each recorded in its layer's list; the layers hold nothing else.
    void HazardLayer(const std::string& f, const std::string& name, const std::string& group, const GameObject* o) {
        const auto* spe = o->GetComponent<BaseSpeItem>();
        bool stopLayer = group == "speStopItemParent", walkLayer = group == "speItemParent";
        if (!spe) {
            if (stopLayer || walkLayer) Fault(f, name, "class", "only hazards belong in " + group);
            return;
        }
        bool walkable = spe->IsWalkable();
        std::string kind = o->templatePath.rfind("Templates/", 0) == 0 ? o->templatePath.substr(10) : std::string(spe->TypeName());
        if (!stopLayer && !walkLayer)
            Fault(f, name, "class", "a hazard (" + kind + ") belongs in " + (walkable ? "speItemParent" : "speStopItemParent"));
        else if (walkable && stopLayer)
            Fault(f, name, "class", "burning ground is walked over: it belongs in speItemParent");
        else if (!walkable && walkLayer)
            Fault(f, name, "class", kind + " blocks its cell: it belongs in speStopItemParent");
        else if (spe->isStop != stopLayer)
            Fault(f, name, "isStop",
                  std::string("must be ") + (stopLayer ? "true" : "false") + " in " + group + " (the list it is recorded in)");
    }
    // A recorded walkthrough: a script whose every step is one the script runner knows.
    void WalkthroughFile(const fs::path& file) {
        std::string text, error;
        json steps;
        if (!ReadInputFile(file.string(), text, error) || !ScriptRunner::ParseSteps(text, file.string(), steps, error)) {
            Fault(file.string(), "file", "json", error);
            return;
        }
        for (size_t i = 0; i < steps.size(); ++i) {
            const json& st = steps[i];
            std::string here = "step " + std::to_string(i + 1);
            bool isOpen = st.is_object() && st.contains("open") && (st.size() == 1 || (st.size() == 2 && st.contains("args")));
            if (isOpen) continue;
            if (!st.is_object() || st.size() != 1)
                Fault(file.string(), here, "-", "each step is an object with one member (\"open\" may add \"args\")");
            else if (!ScriptRunner::IsStepName(st.begin().key()))
                Fault(file.string(), here, st.begin().key(), "no such step");
        }
    }
};

// Cell of a world position.
std::pair<int, int> Cell(const GameObject* o) {
    Vec3 p = o->Position();
    return {RoundHalfEven(p.x), RoundHalfEven(p.y)};
}

void Checker::FloorFile(const std::string& resource, const fs::path& file) {
    const std::string f = file.string();
    json map;
    try {
        map = Resources::ReadJsonFile(file);
    } catch (const ContentError& e) {
        Fault(f, "file", "json", e.what());
        return;
    }
    json tree;
    try {
        tree = ConvertTiledMap(map, file);
    } catch (const ContentError& e) {
        Fault(f, "map", "-", e.what());
        return;
    }
    // Layers and map properties.
    std::set<std::string> layers;
    for (const json& l : map["layers"]) layers.insert(l.value("name", std::string()));
    std::map<std::string, json> props;
    for (const json& p : map.value("properties", json::array()))
        if (p.is_object() && p.contains("name")) props[p.value("name", std::string())] = p.value("value", json());
    for (const char* l : {"groundTile", "wallTile", "flyTile"})
        if (!layers.count(l)) Fault(f, "map", l, "no tile layer");
    std::string stem = file.stem().string();
    int fileFloor = stem.size() > 2 ? std::atoi(stem.c_str() + 2) : 0;
    if (!props.count("roomId") || !props["roomId"].is_number_integer())
        Fault(f, "map", "roomId", "missing (the floor number)");
    else if (props["roomId"].get<int>() != fileFloor)
        Fault(f, "map", "roomId", "is " + props["roomId"].dump() + " but the file is floor " + std::to_string(fileFloor));
    if (!props.count("downDoor")) Fault(f, "map", "downDoor", "missing (the arrival staircase when going up)");
    for (const char* door : {"upDoor", "downDoor"})
        if (props.count(door) && !props[door].is_string()) Fault(f, "map", door, "expected the path of a staircase");
    // Objects: template, fields, dialogue values.
    for (const json& l : map["layers"]) {
        if (l.value("type", std::string()) != "objectgroup") continue;
        std::string group = l.value("name", std::string());
        const json& objs = l.value("objects", json::array());
        for (size_t i = 0; i < objs.size(); ++i) {
            const json& o = objs[i];
            std::string cls = o.value("class", o.value("type", std::string()));
            std::string name = group + "/" + o.value("name", "#" + std::to_string(i));
            auto fields = RootFields("Templates/" + cls);
            if (!fields) {
                Fault(f, name, "class", "no template \"Templates/" + cls + "\"");
                continue;
            }
            json values = json::object();
            for (const json& p : o.value("properties", json::array())) {
                std::string pn = p.value("name", std::string());
                if (!fields->count(pn)) Fault(f, name, pn, "no such field on Templates/" + cls);
                values[pn] = p.value("value", json());
            }
            Values(f, name, values);
        }
    }
    // The floor built as the game builds it.
    World scratch;
    BuildResult built = BuildTemplate(scratch, Template(resource, f, tree));
    for (const std::string& p : built.problems) faults.push_back(p);
    GameObject* root = built.tree.get();
    auto* setting = root->GetComponent<SceneDataSetting>();
    auto* sm = root->GetComponent<SceneManager>();
    if (!setting || !sm) {
        Fault(f, "map", "template", "the floor root lacks SceneManager or SceneDataSetting");
        return;
    }
    int w = props.count("mapW") && props["mapW"].is_number_integer() ? props["mapW"].get<int>() : map.value("width", 0);
    int h = props.count("mapH") && props["mapH"].is_number_integer() ? props["mapH"].get<int>() : map.value("height", 0);
    auto inside = [&](std::pair<int, int> c) { return c.first >= 0 && c.second >= 0 && c.first < w && c.second < h; };
    // What the tile layers leave walkable (a later layer wins, like the game's grid).
    std::vector<int> kind(static_cast<size_t>(std::max(0, w * h)), 0);  // 0 walk, 1 stop, 2 fly
    for (auto [layer, k] : {std::pair{"wallTile", 0}, {"groundTile", 1}, {"flyTile", 2}})
        if (GameObject* lo = root->Find(layer))
            if (auto* tl = lo->GetComponent<TileLayer>()) {
                tl->Decode();
                for (int y = 0; y < tl->height; ++y)
                    for (int x = 0; x < tl->width; ++x)
                        if (tl->HasTile(x, y)) {
                            Vec3 c = tl->CellToWorld(x, y);
                            std::pair<int, int> cell{RoundHalfEven(c.x + 0.5f), RoundHalfEven(c.y + 0.5f)};
                            if (inside(cell)) kind[static_cast<size_t>(cell.second * w + cell.first)] = k;
                        }
            }
    auto walkable = [&](std::pair<int, int> c) { return inside(c) && kind[static_cast<size_t>(c.second * w + c.first)] == 0; };
    // Markers of every grouped object; blocking hazards close their cells.
    const std::pair<const char*, const ObjectRef*> groups[] = {{"doorParent", &setting->doorParent},
                                                               {"keyDoorParent", &setting->keyDoorParent},
                                                               {"itemParent", &setting->itemParent},
                                                               {"stairParent", &setting->stairParent},
                                                               {"enemyParent", &setting->enemyParent},
                                                               {"npcParent", &setting->npcParent},
                                                               {"speStopItemParent", &setting->speStopItemParent},
                                                               {"speItemParent", &setting->speItemParent}};
    for (auto [gname, ref] : groups) {
        GameObject* g = ref->get();
        if (!g) continue;
        for (size_t i = 0; i < g->ChildCount(); ++i) {
            GameObject* o = g->Child(i);
            if (o->templatePath.empty()) continue;  // its template is missing: reported above
            std::string name = std::string(gname) + "/" + o->name;
            HazardLayer(f, name, gname, o);
            GameObject* pos = o->Find("Pos");
            if (!pos || pos->ChildCount() == 0) {
                Fault(f, name, "Pos", "no \"Pos\" markers");
                continue;
            }
            for (size_t k = 0; k < pos->ChildCount(); ++k) {
                auto c = Cell(pos->Child(k));
                if (!inside(c))
                    Fault(f, name, "Pos/" + pos->Child(k)->name,
                          "cell (" + std::to_string(c.first) + ", " + std::to_string(c.second) + ") is outside the grid");
                else if (std::string(gname) == "speStopItemParent")
                    kind[static_cast<size_t>(c.second * w + c.first)] = 1;
            }
            EnemyValues(f, name, o);
        }
    }
    // Staircases: the arrival spot lies on a walkable cell next to the staircase.
    if (GameObject* stairs = setting->stairParent.get())
        for (size_t i = 0; i < stairs->ChildCount(); ++i) {
            GameObject* s = stairs->Child(i);
            GameObject* pos = s->Find("Pos");
            GameObject* spot = s->Find("downPos");
            if (auto* door = s->GetComponent<UpDownDoor>(); door && !door->downPos.get())
                Fault(f, "stairParent/" + s->name, "downPos", "the staircase's downPos names no object");
            if (!pos || pos->ChildCount() == 0) continue;
            if (!spot) {
                Fault(f, "stairParent/" + s->name, "downPos", "no \"downPos\" child");
                continue;
            }
            auto sc = Cell(pos->Child(0)), dc = Cell(spot);
            std::string at = "(" + std::to_string(dc.first) + ", " + std::to_string(dc.second) + ")";
            if (std::abs(sc.first - dc.first) + std::abs(sc.second - dc.second) != 1)
                Fault(f, "stairParent/" + s->name, "downPos", "cell " + at + " is not next to the staircase");
            else if (!walkable(dc))
                Fault(f, "stairParent/" + s->name, "downPos", "cell " + at + " is not walkable");
        }
    // The staircases named by the map.
    for (auto [door, ref] : {std::pair{"upDoor", &sm->upDoor}, {"downDoor", &sm->downDoor}})
        if (props.count(door) && props[door].is_string() && !ref->get())
            Fault(f, "map", door, "no object \"" + props[door].get<std::string>() + "\"");
    // The up staircase can be reached from the arrival spot with every door open and every
    // monster and character out of the way: only walls, flight-only cells and blocking hazards stop.
    GameObject* up = sm->upDoor.get();
    GameObject* down = sm->downDoor.get();
    GameObject* spot = down ? down->Find("downPos") : nullptr;
    GameObject* upPos = up ? up->Find("Pos") : nullptr;
    if (spot && upPos && upPos->ChildCount() > 0 && walkable(Cell(spot))) {
        auto start = Cell(spot), goal = Cell(upPos->Child(0));
        std::vector<char> seen(kind.size(), 0);
        std::deque<std::pair<int, int>> open{start};
        seen[static_cast<size_t>(start.second * w + start.first)] = 1;
        bool found = false;
        while (!open.empty() && !found) {
            auto c = open.front();
            open.pop_front();
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                std::pair<int, int> n{c.first + dx, c.second + dy};
                if (n == goal) found = true;
                if (!walkable(n) || seen[static_cast<size_t>(n.second * w + n.first)]) continue;
                seen[static_cast<size_t>(n.second * w + n.first)] = 1;
                open.push_back(n);
            }
        }
        if (!found)
            Fault(f, "stairParent/" + up->name, "upDoor",
                  "not reachable from the arrival spot (" + std::to_string(start.first) + ", " + std::to_string(start.second) + ")");
        else
            WayUp(f, root, kind, w, h);
    }
    // The hidden room is reached by the award staircase and left by it: no neighbour to meet.
    auto* arrival = down ? down->GetComponent<UpDownDoor>() : nullptr;
    if (props.count("roomId") && props["roomId"].is_number_integer() && !(arrival && arrival->isAward)) {
        Stairs& s = stairs[props["roomId"].get<int>()];
        s.file = f;
        if (upPos && upPos->ChildCount() > 0) s.up = Cell(upPos->Child(0));
        if (GameObject* downCells = down ? down->Find("Pos") : nullptr; downCells && downCells->ChildCount() > 0)
            s.down = Cell(downCells->Child(0));
    }
}

// The floor on paper for the door search. Decided conservatively, so that a floor passes only
// when every player gets up: monsters are fought (passable); pickups are walked over and keys
// taken; burning ground and the door group are walked over; walls, flight-only cells (and what
// stands in them), blocking hazards (their answer, a bomb or the cannon's shot, may be spent or
// missed), characters (the water among them) and the other staircases are never crossed.
void Checker::WayUp(const std::string& f, GameObject* root, const std::vector<int>& kind, int w, int h) {
    auto* setting = root->GetComponent<SceneDataSetting>();
    auto* sm = root->GetComponent<SceneManager>();
    SoundnessFloor floor;
    floor.w = w;
    floor.h = h;
    floor.walkable.assign(kind.size(), 0);
    for (size_t i = 0; i < kind.size(); ++i) floor.walkable[i] = kind[i] == 0;
    // Objects mark their cells over the tiles group by group, the later group winning, as the
    // game's grid does; a key door's cell is the search's own to open.
    auto mark = [&](std::pair<int, int> c, bool walk) {
        if (c.first >= 0 && c.second >= 0 && c.first < w && c.second < h)
            floor.walkable[static_cast<size_t>(c.second * w + c.first)] = walk ? 1 : 0;
    };
    auto cells = [](GameObject* o) {
        std::vector<std::pair<int, int>> out;
        if (GameObject* pos = o->Find("Pos"))
            for (size_t k = 0; k < pos->ChildCount(); ++k) out.push_back(Cell(pos->Child(k)));
        return out;
    };
    auto children = [](const ObjectRef& ref) {
        std::vector<GameObject*> out;
        if (GameObject* g = ref.get())
            for (size_t i = 0; i < g->ChildCount(); ++i) out.push_back(g->Child(i));
        return out;
    };
    for (GameObject* o : children(setting->doorParent))
        for (auto c : cells(o)) mark(c, true);
    for (GameObject* o : children(setting->keyDoorParent))
        for (auto c : cells(o)) mark(c, true);
    for (GameObject* o : children(setting->itemParent)) {
        auto* item = o->GetComponent<BaseItem>();
        for (auto c : cells(o)) {
            mark(c, !(item && item->isFlyArea));
            if (item && !item->isFlyArea && item->type == ItemType::Key) floor.keys.push_back({c, item->color, item->value});
        }
    }
    for (GameObject* o : children(setting->stairParent))
        for (auto c : cells(o)) mark(c, false);
    for (GameObject* o : children(setting->enemyParent)) {
        auto* e = o->GetComponent<BaseEnemy>();
        std::vector<std::pair<int, int>> at = cells(o);
        for (size_t k = 0; k < at.size(); ++k) mark(at[k], !(e && (e->isFlyArea || (e->isBossFly && k != 1))));
    }
    for (GameObject* o : children(setting->npcParent))
        for (auto c : cells(o)) mark(c, false);
    for (GameObject* o : children(setting->speStopItemParent))
        for (auto c : cells(o)) mark(c, false);
    for (GameObject* o : children(setting->speItemParent))
        for (auto c : cells(o)) mark(c, true);
    for (GameObject* o : children(setting->keyDoorParent)) {
        auto* door = o->GetComponent<KeyDoor>();
        std::vector<std::pair<int, int>> at = cells(o);
        if (!door || at.empty()) continue;
        for (auto c : at) floor.doors.push_back({"keyDoorParent/" + o->name, c, door->color, door->isNormal, door->isFalseDoor, door->isFlyArea});
    }
    floor.start = Cell(sm->downDoor.get()->Find("downPos"));
    floor.goal = Cell(sm->upDoor.get()->Find("Pos")->Child(0));
    SoundnessResult r = CheckFloorSoundness(floor);
    if (r.verdict == SoundnessResult::Verdict::TooManyDoors) {
        Fault(f, "keyDoorParent", "way up", "too many doors to try every order of opening them");
    } else if (r.verdict == SoundnessResult::Verdict::Stranded && r.order.empty()) {
        std::string shut;
        for (size_t d : r.shut) shut += (shut.empty() ? "" : ", ") + DoorLabel(floor.doors[d]);
        Fault(f, "stairParent/" + sm->upDoor.get()->name, "way up",
              "out of reach from no keys whatever doors he opens" + (shut.empty() ? std::string() : "; the floor never pays for " + shut));
    } else if (r.verdict == SoundnessResult::Verdict::Stranded) {
        const SoundnessFloor::Door& last = floor.doors[r.order.back()];
        std::string order;
        for (size_t d : r.order) order += (order.empty() ? "" : ", ") + DoorLabel(floor.doors[d]);
        Fault(f, last.name + " " + CellText(last.cell), "way up",
              "opening " + order + " in this order strands him below the up staircase");
    }
}

}  // namespace

std::vector<std::string> CheckCommand::Check() {
    // Every resource once, from the first root that has it, as the game would load it.
    std::map<std::string, fs::path> templates, floors, walkthrough, plans;
    for (const fs::path& root : Resources::Instance().Roots()) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            fs::path rel = fs::relative(it->path(), root, ec);
            std::string top = rel.begin()->string(), ext = rel.extension().string();
            std::string resource = (rel.parent_path() / rel.stem()).generic_string();
            if (ext == ".json" && (top == "Templates" || top == "UI" || top == "Scenes"))
                templates.emplace(resource, it->path());
            else if (ext == ".tmj" && top == "Lv" && rel.stem().string().rfind("Lv", 0) == 0)
                floors.emplace(resource, it->path());
            // The walkthrough's own files; the saved games of it kept for the demo lie below.
            else if (ext == ".json" && top == "Walkthrough" && rel.parent_path() == "Walkthrough")
                walkthrough.emplace(resource, it->path());
            // Plans/ itself holds the plans of shipped floors; drafts kept in a folder below it
            // have no map yet, as the floor writer sees them.
            else if (ext == ".txt" && top == "Plans" && rel.parent_path() == "Plans" && rel.stem().string().rfind("Lv", 0) == 0)
                plans.emplace(resource, it->path());
        }
    }
    Checker c;
    for (const auto& [r, file] : templates) c.TemplateFile(r, file);
    for (const auto& [r, file] : floors) c.FloorFile(r, file);
    c.Continuity();
    for (const auto& [r, file] : walkthrough) c.WalkthroughFile(file);
    for (const std::string& f : PlanStamp::StaleFaults(plans)) c.faults.push_back(f);
    return c.faults;
}

int CheckCommand::Run(std::ostream& out) {
    std::vector<std::string> faults = Check();
    for (const std::string& f : faults) out << f << "\n";
    return faults.empty() ? 0 : 1;
}
