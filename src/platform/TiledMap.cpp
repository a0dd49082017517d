// Conversion of a Tiled map into a floor template.
//
// The result is {"template": <map property "template", default "Templates/Floor">, "name": "Lv<roomId>",
// "fields": <map properties>, "children": [...]}: the floor template gives the floor's services,
// the map's properties set their fields (roomId, mapW, mapH, upDoor, downDoor, ...), every tile
// layer becomes a child with a TileLayer and every object layer a group child holding one nested
// template per object ("Templates/" + the object's class) at its cell, its properties as fields.
// A last child "Obstacle" carries the floor's grid service bound to the tile layers.
#include "platform/TiledMap.h"

#include <cmath>
#include <map>

#include "platform/Resources.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Builds a floor's template tree from a parsed Tiled map. The grid size is checked first, because
// the layer code multiplies and divides by it; then tilesets, properties and layers are read in
// turn. Tile numbers are resolved to picture paths on the way, so the finished tree no longer
// refers to the tilesets. Missing object groups and the grid service are added last, since both
// depend on which layers were converted.
constexpr int64_t kMaxMapSide = 1024;
constexpr int64_t kMaxTileSize = 4096;

// Flattens Tiled's list of name and value entries into one object: [{"name": "hp", "value": 5}]
// becomes {"hp": 5}. A holder without properties gives an empty object, and of two entries with
// the same name the later one wins.
json PropertiesOf(const json& holder, const std::string& file, const std::string& where) {
    json out = json::object();
    auto it = holder.find("properties");
    if (it == holder.end()) return out;
    if (!it->is_array()) throw ContentError(file, where + "properties: expected an array");
    for (const json& p : *it) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value"))
            throw ContentError(file, where + "properties: each property needs a name and a value");
        out[p["name"].get<std::string>()] = p["value"];
    }
    return out;
}

// A set's tile numbers start at firstgid while its pictures are keyed from the set's own ids, so
// with firstgid 5 tile number 7 means id 2.
struct Tileset {
    int firstgid = 1;
    std::map<int, std::string> pictures;  // local tile id -> picture resource path
};

// Accepts a set embedded in the map or one in its own file. Either way firstgid comes from the
// map's entry, as the same set can start at a different number in each map.
Tileset LoadTileset(const json& ref, const fs::path& mapFile) {
    Tileset ts;
    std::string file = mapFile.string();
    // The upper limit equals the mask that TileLayerNode applies to tile numbers, so a set cannot
    // start beyond what a cell can hold, and the value fits an int.
    if (!ref.is_object() || !ref.contains("firstgid") || !ref["firstgid"].is_number_integer() || ref["firstgid"].get<int64_t>() < 1 ||
        ref["firstgid"].get<int64_t>() > 0x1FFFFFFF)
        throw ContentError(file, "tilesets: each entry needs a firstgid from 1 to 536870911");
    ts.firstgid = ref["firstgid"].get<int>();
    json set = ref;
    std::string setFile = file;
    if (ref.contains("source")) {
        if (!ref["source"].is_string()) throw ContentError(file, "tilesets: source must be a file name");
        // The source is relative to the map's folder, not to the working directory.
        fs::path src = mapFile.parent_path() / ref["source"].get<std::string>();
        set = Resources::ReadJsonFile(src);
        // From here on a fault lies in the set's own file, so messages name that file instead of
        // the map.
        setFile = src.string();
    }
    if (!set.contains("tiles") || !set["tiles"].is_array()) throw ContentError(setFile, "tiles: expected an array of tiles");
    for (const json& tile : set["tiles"]) {
        if (!tile.is_object() || !tile.contains("id") || !tile["id"].is_number_integer())
            throw ContentError(setFile, "tiles: each tile needs an integer id");
        json props = PropertiesOf(tile, setFile, "tile " + std::to_string(tile["id"].get<int>()) + ": ");
        if (!props.contains("picture") || !props["picture"].is_string())
            throw ContentError(setFile, "tile " + std::to_string(tile["id"].get<int>()) + ": needs a \"picture\" property");
        ts.pictures[tile["id"].get<int>()] = props["picture"].get<std::string>();
    }
    return ts;
}

// The map's size in cells and its cell size in pixels.
struct MapGrid {
    int width = 0, height = 0;
    // Kept as float so that ObjectNode's pixel positions divide into fractional cells before being
    // floored.
    float tw = 0, th = 0;
};

MapGrid ReadGrid(const json& map, const std::string& file) {
    if (!map.is_object()) throw ContentError(file, "a map must be a JSON object");
    // Bounded before anything is multiplied or allocated: a floor is a dozen cells wide.
    for (const char* k : {"width", "height", "tilewidth", "tileheight"}) {
        // The first letter tells the two tile sizes from the two map sizes. With sides of at most
        // 1024, width * height stays within 1048576 and cannot overflow an int.
        const int64_t most = k[0] == 't' ? kMaxTileSize : kMaxMapSide;
        // The type is tested before the value is read, because get on a string would throw the
        // JSON library's own error, without the file name.
        if (!map.contains(k) || !map[k].is_number_integer() || map[k].get<int64_t>() <= 0 || map[k].get<int64_t>() > most)
            throw ContentError(file, std::string(k) + ": expected an integer from 1 to " + std::to_string(most));
    }
    MapGrid g;
    g.width = map["width"];
    g.height = map["height"];
    g.tw = map["tilewidth"];
    g.th = map["tileheight"];
    return g;
}

// A map without tilesets gives an empty list, which is enough as long as all its cells are 0.
std::vector<Tileset> LoadTilesets(const json& map, const fs::path& mapFile, const std::string& file) {
    std::vector<Tileset> sets;
    if (map.contains("tilesets")) {
        if (!map["tilesets"].is_array()) throw ContentError(file, "tilesets: expected an array");
        for (const json& ref : map["tilesets"]) sets.push_back(LoadTileset(ref, mapFile));
    }
    return sets;
}

// The picture of a tile number: the tileset with the largest first number not above it.
std::string PictureOf(const std::vector<Tileset>& sets, int gid) {
    // With sets starting at 1 and 101, tile number 105 belongs to the second and is looked up as
    // id 4. The sets may come in any order.
    const Tileset* best = nullptr;
    for (const Tileset& s : sets)
        if (gid >= s.firstgid && (!best || s.firstgid > best->firstgid)) best = &s;
    if (!best) return "";
    auto it = best->pictures.find(gid - best->firstgid);
    // An empty string means no picture was found; TileLayerNode turns that into an error.
    return it == best->pictures.end() ? "" : it->second;
}

// Renumbers the layer's tiles into a palette of the pictures it uses, in order of first
// appearance. Tiles showing a, nothing, b, a give pictures [a, b] and cells "1,0,2,1", the form
// that TileLayer::Decode reads.
json TileLayerNode(const json& layer, const std::string& where, const std::string& name, bool visible, const MapGrid& grid,
                   const std::vector<Tileset>& sets, const std::string& file) {
    const int width = grid.width, height = grid.height;
    // Decode places values by counting, so a list of any other length would shift or lose cells.
    if (!layer.contains("data") || !layer["data"].is_array() || layer["data"].size() != static_cast<size_t>(width * height))
        throw ContentError(file, where + name + ": data must hold width x height tile numbers (CSV layer format)");
    std::vector<std::string> palette;
    std::map<std::string, int> index;
    std::string cells;
    for (size_t i = 0; i < layer["data"].size(); ++i) {
        const json& g = layer["data"][i];
        if (!g.is_number_unsigned() && !g.is_number_integer())
            throw ContentError(file, where + name + ": data must be tile numbers");
        // Tiled keeps flip flags in the top bits: 0x80000005 becomes 5, so a flipped tile gets the
        // same picture as a plain one.
        int gid = static_cast<int>(g.get<int64_t>() & 0x1FFFFFFF);  // flip flags are not used
        int cell = 0;
        if (gid != 0) {
            std::string pic = PictureOf(sets, gid);
            if (pic.empty()) throw ContentError(file, where + name + ": tile number " + std::to_string(gid) + " is in no tileset");
            // emplace keeps an existing entry, so tile numbers that share a picture share one
            // value. Values start at 1 because 0 stands for an empty cell.
            auto [it, added] = index.emplace(pic, static_cast<int>(palette.size()) + 1);
            if (added) palette.push_back(pic);
            cell = it->second;
        }
        if (i) cells += ',';
        cells += std::to_string(cell);
    }
    // An invisible layer is still an active object; only its hidden field records the setting.
    return {{"name", name},
            {"active", true},
            {"components", json::array({{{"type", "TileLayer"},
                                         {"width", width},
                                         {"height", height},
                                         {"pictures", palette},
                                         {"cells", cells},
                                         {"hidden", !visible}}})}};
}

// One object of an object layer as a nested template at its cell.
json ObjectNode(const json& o, const std::string& ow, const MapGrid& grid, const std::string& file) {
    const float tw = grid.tw, th = grid.th;
    if (!o.is_object() || !o.contains("x") || !o.contains("y")) throw ContentError(file, ow + "needs x and y");
    // The 1e7 limit also keeps the casts to int below in range, even with tiles one pixel wide.
    for (const char* k : {"x", "y", "width", "height", "rotation"})
        if (o.contains(k) && (!o[k].is_number() || std::fabs(o[k].get<double>()) > 1e7))
            throw ContentError(file, ow + k + ": expected a number");
    for (const char* k : {"class", "type", "name"})
        if (o.contains(k) && !o[k].is_string()) throw ContentError(file, ow + k + ": expected a string");
    // class is preferred and type is read only when class is absent.
    std::string cls = o.value("class", o.value("type", std::string()));
    if (cls.empty()) throw ContentError(file, ow + "needs a class naming its template");
    // An object without a size counts as one tile large.
    float ow_ = o.value("width", tw), oh = o.value("height", th);
    float px = o["x"].get<float>(), py = o["y"].get<float>();
    // Tiled turns an object clockwise on screen about its anchor (the top-left corner,
    // the bottom-left one for tile objects); its centre is where it stands.
    float turn = o.value("rotation", 0.0f);
    // Offset from the anchor to the centre before turning. Pixel y grows downwards, so a tile
    // object's centre lies at a smaller y than its anchor.
    float ax = ow_ * 0.5f, ay = o.contains("gid") ? -oh * 0.5f : oh * 0.5f;
    float rad = turn * 0.017453292f, cs = std::cos(rad), sn = std::sin(rad);
    // With 32-pixel tiles and a map 11 high, a 32 x 32 tile object at (64, 96) has its centre at
    // (80, 80): column 2, row 2, cy 8. Turned by 90 degrees its centre moves to (80, 112): row 3,
    // cy 7.
    float mx = px + ax * cs - ay * sn, my = py + ax * sn + ay * cs;
    // floor rather than a plain cast, so that a centre just left of the map gives -1 and not 0.
    int cx = static_cast<int>(std::floor(mx / tw));
    int row = static_cast<int>(std::floor(my / th));
    // The same flip as in TileLayer::Decode, so objects and tiles agree on which cell is which.
    int cy = grid.height - 1 - row;
    std::string objName = o.value("name", std::string());
    json node = {{"template", "Templates/" + cls}, {"pos", {cx, cy, 0}}};
    // Clockwise on a y-down screen is counter-clockwise negated in the y-up world.
    if (turn != 0) node["rotation"] = -turn;
    if (!objName.empty()) node["name"] = objName;
    json fields = PropertiesOf(o, file, ow);
    if (!fields.empty()) node["fields"] = fields;
    return node;
}

json ObjectGroupNode(const json& layer, const std::string& where, const std::string& name, const MapGrid& grid,
                     const std::string& file) {
    json group = {{"name", name}, {"children", json::array()}};
    if (layer.contains("objects") && !layer["objects"].is_array())
        throw ContentError(file, where + name + ".objects: expected an array");
    // The conditional yields a temporary copy, which this reference keeps alive to the end of the
    // function.
    const json& objects = layer.contains("objects") ? layer["objects"] : json::array();
    for (size_t oi = 0; oi < objects.size(); ++oi)
        group["children"].push_back(ObjectNode(objects[oi], where + name + ".objects[" + std::to_string(oi) + "]: ", grid, file));
    return group;
}

// Children keep the order of the map's layers. A layer type other than tiles or objects stops the
// conversion instead of being dropped silently.
json LayerNodes(const json& map, const MapGrid& grid, const std::vector<Tileset>& sets, const std::string& file) {
    json children = json::array();
    for (size_t li = 0; li < map["layers"].size(); ++li) {
        const json& layer = map["layers"][li];
        std::string where = "layers[" + std::to_string(li) + "]: ";
        if (!layer.is_object() || !layer.contains("type") || !layer["type"].is_string() || !layer.contains("name") ||
            !layer["name"].is_string())
            throw ContentError(file, where + "each layer needs a type and a name");
        std::string type = layer["type"], name = layer["name"];
        // value() throws the library's own error on a wrong type, so the type is checked here
        // first.
        if (layer.contains("visible") && !layer["visible"].is_boolean())
            throw ContentError(file, where + name + ".visible: expected true or false");
        bool visible = layer.value("visible", true);
        // Visibility is passed on for tile layers only; an invisible object layer is converted
        // like a visible one.
        if (type == "tilelayer")
            children.push_back(TileLayerNode(layer, where, name, visible, grid, sets, file));
        else if (type == "objectgroup")
            children.push_back(ObjectGroupNode(layer, where, name, grid, file));
        else
            throw ContentError(file, where + "layer type \"" + type + "\" is not used by floors");
    }
    return children;
}

// The floor's object groups are named after the layers; the state keeper finds them by name.
void AddObjectGroups(json& children, json& props) {
    // Each group present in the end also gets a property holding its name, such as "doorParent":
    // "doorParent".
    static const char* kGroups[] = {"doorParent",  "keyDoorParent", "itemParent",        "stairParent",
                                    "enemyParent", "npcParent",     "speStopItemParent", "speItemParent"};
    for (const char* g : kGroups) {
        bool present = false;
        for (const json& c : children) present = present || c.value("name", std::string()) == g;
        // Names starting with "spe" are optional: when the map lacks one, neither a child nor a
        // property is added.
        bool optional = std::string(g).rfind("spe", 0) == 0;
        if (!present && !optional) {
            children.push_back({{"name", g}, {"children", json::array()}});
            present = true;
        }
        // A property set in the map itself wins over the default.
        if (present && !props.contains(g)) props[g] = g;
    }
}

// The grid service sits on a child of the floor's root, bound to the three tile layers.
json ObstacleNode(const json& children, const json& props) {
    // The size comes from the properties, so a map may override its grid size here. Both keys must
    // exist already, as reading a missing key of a const object is undefined.
    json grid = {{"type", "ObstacleManager"}, {"isDes", false}, {"mapW", props["mapW"]}, {"mapH", props["mapH"]}};
    for (const char* layer : {"wallTile", "groundTile", "flyTile"})
        for (const json& c : children)
            if (c.value("name", std::string()) == layer && c.contains("components")) grid[layer] = layer;
    return {{"name", "Obstacle"}, {"components", json::array({grid})}};
}

}  // namespace

json ConvertTiledMap(const json& map, const fs::path& mapFile) {
    std::string file = mapFile.string();
    const MapGrid grid = ReadGrid(map, file);
    if (!map.contains("layers") || !map["layers"].is_array()) throw ContentError(file, "layers: expected an array");
    const std::vector<Tileset> sets = LoadTilesets(map, mapFile, file);

    json props = PropertiesOf(map, file, "map ");
    // These defaults must be set before ObstacleNode reads them.
    if (!props.contains("mapW")) props["mapW"] = grid.width;
    if (!props.contains("mapH")) props["mapH"] = grid.height;
    if (props.contains("template") && !props["template"].is_string())
        throw ContentError(file, "map properties: template: expected a string");
    std::string base = props.value("template", std::string("Templates/Floor"));
    // Removed because it selects the root's template and must not be passed on as a field.
    props.erase("template");
    // A missing or non-integer roomId gives the name "Lv0".
    int roomId = props.contains("roomId") && props["roomId"].is_number_integer() ? props["roomId"].get<int>() : 0;

    json children = LayerNodes(map, grid, sets, file);
    // May add to both children and props, so it must run before either is copied into root.
    AddObjectGroups(children, props);
    children.push_back(ObstacleNode(children, props));
    json root = {{"template", base}, {"name", "Lv" + std::to_string(roomId)}, {"fields", props}, {"children", children}};
    return root;
}
