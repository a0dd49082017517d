// Each object's faults together, group by group in the floor setting's order.
#include "app/FloorObjectCheck.h"

#include "app/MonsterKindCheck.h"
#include "floors/SceneDataSetting.h"
#include "items/BaseSpeItem.h"

// Walks a floor's object groups and checks each child that has a template path in three steps: its
// layer, its "Pos" markers, its monster values. Whole() is tested first because the setting is
// dereferenced straight after. Faults carry "group/object" as their name, so the same group string
// serves both the report and HazardLayer's choice of layer. Values is shared with
// MonsterKindCheck, which applies the same rules to the bare template.
void FloorObjectCheck::Floor(const CheckedFloor& fl, CheckFindings& out) {
    if (!fl.Whole()) return;
    const std::string& f = fl.file;
    const SceneDataSetting* setting = fl.setting;
    // The order here is the order of the report. The two hazard names must stay spelled as
    // HazardLayer compares them, or its layer rules stop applying.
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
            if (o->templatePath.empty()) continue;  // its template is missing: the map's rules say so
            std::string name = std::string(gname) + "/" + o->name;
            // Runs ahead of the marker test, whose continue ends the object's checks, so a hazard
            // without markers still gets its layer fault.
            HazardLayer(f, name, gname, o, out);
            GameObject* pos = o->Find("Pos");
            if (!pos || pos->ChildCount() == 0) {
                out.Fault(f, name, "Pos", "no \"Pos\" markers");
                continue;
            }
            // Each marker is judged alone: an object with three markers, two of them off the grid,
            // gives two faults.
            for (size_t k = 0; k < pos->ChildCount(); ++k) {
                auto c = CheckedFloor::Cell(pos->Child(k));
                if (!fl.Inside(c))
                    out.Fault(f, name, "Pos/" + pos->Child(k)->name,
                              "cell (" + std::to_string(c.first) + ", " + std::to_string(c.second) + ") is outside the grid");
            }
            MonsterKindCheck::Values(f, name, o, out);
        }
    }
}

// Gives at most one fault a call: the tests form one chain, and a wrong layer is told before a
// wrong isStop.
void FloorObjectCheck::HazardLayer(const std::string& f, const std::string& name, const std::string& group, const GameObject* o,
                                   CheckFindings& out) {
    const auto* spe = o->GetComponent<BaseSpeItem>();
    bool stopLayer = group == "speStopItemParent", walkLayer = group == "speItemParent";
    if (!spe) {
        if (stopLayer || walkLayer) out.Fault(f, name, "class", "only hazards belong in " + group);
        return;
    }
    bool walkable = spe->IsWalkable();
    // rfind with position 0 is a prefix test and 10 is the length of "Templates/", so
    // "Templates/Fire" becomes "Fire"; any other path falls back to the component's type name.
    std::string kind = o->templatePath.rfind("Templates/", 0) == 0 ? o->templatePath.substr(10) : std::string(spe->TypeName());
    if (!stopLayer && !walkLayer)
        out.Fault(f, name, "class", "a hazard (" + kind + ") belongs in " + (walkable ? "speItemParent" : "speStopItemParent"));
    else if (walkable && stopLayer)
        out.Fault(f, name, "class", "burning ground is walked over: it belongs in speItemParent");
    else if (!walkable && walkLayer)
        out.Fault(f, name, "class", kind + " blocks its cell: it belongs in speStopItemParent");
    else if (spe->isStop != stopLayer)
        out.Fault(f, name, "isStop",
                  std::string("must be ") + (stopLayer ? "true" : "false") + " in " + group + " (the list it is recorded in)");
}
