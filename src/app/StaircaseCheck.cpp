// Arrival spots, named staircases, then the plain walk up.
#include "app/StaircaseCheck.h"

#include <cstdlib>

#include "floors/SceneDataSetting.h"
#include "floors/SceneManager.h"
#include "floors/UpDownDoor.h"

// Checks one built floor without keeping state between floors. It goes through the children of
// stairParent, comparing the cell of each staircase with its arrival spot, then looks at the doors
// the map names, and last at the walk between them. A floor that is not whole yields no findings.
void StaircaseCheck::Floor(const CheckedFloor& fl, CheckFindings& out) {
    if (!fl.Whole()) return;
    const std::string& f = fl.file;
    if (GameObject* stairs = fl.setting->stairParent.get())
        for (size_t i = 0; i < stairs->ChildCount(); ++i) {
            GameObject* s = stairs->Child(i);
            GameObject* pos = s->Find("Pos");
            GameObject* spot = s->Find("downPos");
            if (auto* door = s->GetComponent<UpDownDoor>(); door && !door->downPos.get())
                out.Fault(f, "stairParent/" + s->name, "downPos", "the staircase's downPos names no object");
            // Without a cell of its own there is nothing to measure the spot against.
            if (!pos || pos->ChildCount() == 0) continue;
            if (!spot) {
                out.Fault(f, "stairParent/" + s->name, "downPos", "no \"downPos\" child");
                continue;
            }
            auto sc = CheckedFloor::Cell(pos->Child(0)), dc = CheckedFloor::Cell(spot);
            std::string at = CheckedFloor::CellText(dc);
            // Steps along both axes must add up to exactly 1: for a staircase at (3, 4), (3, 5)
            // passes, while (4, 5) gives 2 and (3, 4) itself gives 0.
            if (std::abs(sc.first - dc.first) + std::abs(sc.second - dc.second) != 1)
                out.Fault(f, "stairParent/" + s->name, "downPos", "cell " + at + " is not next to the staircase");
            else if (!fl.Walkable(dc))
                out.Fault(f, "stairParent/" + s->name, "downPos", "cell " + at + " is not walkable");
        }
    // A fault needs a name written as a string whose reference resolves to nothing; a map without
    // the property passes.
    for (auto [door, ref] : {std::pair{"upDoor", &fl.sm->upDoor}, {"downDoor", &fl.sm->downDoor}})
        if (auto it = fl.props.find(door); it != fl.props.end() && it->second.is_string() && !ref->get())
            out.Fault(f, "map", door, "no object \"" + it->second.get<std::string>() + "\"");
    if (fl.UpInPlainReach() == false) {
        auto start = CheckedFloor::Cell(fl.ArrivalSpot());
        out.Fault(f, "stairParent/" + fl.sm->upDoor.get()->name, "upDoor",
                  "not reachable from the arrival spot (" + std::to_string(start.first) + ", " + std::to_string(start.second) + ")");
    }
}
