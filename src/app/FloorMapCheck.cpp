// The map's layers and properties, then its objects as written, then the floor as built.
#include "app/FloorMapCheck.h"

#include <cstdlib>

#include "app/ComponentFields.h"
#include "app/DialogueValues.h"

using nlohmann::json;

// Gathers the faults of one floor without stopping at the first, so a single run reports them
// together. The field names of each object are held against those ComponentFields finds for its
// template, and its values are then passed to DialogueValues as one JSON object. The floor must be
// loaded and built beforehand, since the last step just reads the results of the build.
void FloorMapCheck::Floor(const CheckedFloor& fl, CheckFindings& out) {
    const std::string& f = fl.file;
    auto prop = [&](const char* name) -> const json* {
        auto it = fl.props.find(name);
        return it == fl.props.end() ? nullptr : &it->second;
    };
    for (const char* l : {"groundTile", "wallTile", "flyTile"})
        if (!fl.layers.count(l)) out.Fault(f, "map", l, "no tile layer");
    std::string stem = fl.path.stem().string();
    // The floor number starts at the third character of the file's stem: "xx12" gives 12. A stem
    // of two characters or fewer gives 0.
    int fileFloor = stem.size() > 2 ? std::atoi(stem.c_str() + 2) : 0;
    const json* roomId = prop("roomId");
    if (!roomId || !roomId->is_number_integer())
        out.Fault(f, "map", "roomId", "missing (the floor number)");
    else if (roomId->get<int>() != fileFloor)
        out.Fault(f, "map", "roomId", "is " + roomId->dump() + " but the file is floor " + std::to_string(fileFloor));
    if (!prop("downDoor")) out.Fault(f, "map", "downDoor", "missing (the arrival staircase when going up)");
    // An absent upDoor is accepted here, while an absent downDoor has been reported above.
    for (const char* door : {"upDoor", "downDoor"})
        if (const json* d = prop(door); d && !d->is_string()) out.Fault(f, "map", door, "expected the path of a staircase");
    // Objects: template, fields, dialogue values.
    // (Loading has made sure the map has a "layers" member.)
    for (const json& l : fl.map.at("layers")) {
        if (l.value("type", std::string()) != "objectgroup") continue;
        std::string group = l.value("name", std::string());
        const json& objs = l.value("objects", json::array());
        for (size_t i = 0; i < objs.size(); ++i) {
            const json& o = objs[i];
            std::string cls = o.value("class", o.value("type", std::string()));
            std::string name = group + "/" + o.value("name", "#" + std::to_string(i));
            auto fields = ComponentFields::OfTemplate("Templates/" + cls);
            // Without its template an object has no field list to compare with, so its properties
            // and dialogue are not checked.
            if (!fields) {
                out.Fault(f, name, "class", "no template \"Templates/" + cls + "\"");
                continue;
            }
            json values = json::object();
            for (const json& p : o.value("properties", json::array())) {
                std::string pn = p.value("name", std::string());
                if (!fields->count(pn)) out.Fault(f, name, pn, "no such field on Templates/" + cls);
                // An unknown field is kept as well, so its dialogue or shop value is still
                // checked.
                values[pn] = p.value("value", json());
            }
            DialogueValues::Check(f, name, values, out);
        }
    }
    // The floor built as the game builds it.
    for (const std::string& p : fl.built.problems) out.Line(p);
    if (!fl.Whole()) out.Fault(f, "map", "template", "the floor root lacks SceneManager or SceneDataSetting");
}
