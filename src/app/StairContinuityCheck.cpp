// Each floor's staircase cells are noted as it goes by; the pairs are compared at the end.
#include "app/StairContinuityCheck.h"

#include "floors/SceneManager.h"
#include "floors/UpDownDoor.h"

// Works in two passes over the shared map stairs_. Floor only notes the staircase cells of a whole
// floor under its roomId, and Content compares floor n with n + 1, so it has to run after the
// floors have gone by.
void StairContinuityCheck::Floor(const CheckedFloor& fl, CheckFindings&) {
    if (!fl.Whole()) return;
    GameObject* down = fl.sm->downDoor.get();
    auto* arrival = down ? down->GetComponent<UpDownDoor>() : nullptr;
    auto roomId = fl.props.find("roomId");
    if (roomId == fl.props.end() || !roomId->second.is_number_integer() || (arrival && arrival->isAward)) return;
    Stairs& s = stairs_[roomId->second.get<int>()];
    s.file = fl.file;
    // The first child under "Pos" gives the cell; without one the optional stays empty.
    if (GameObject* upPos = fl.UpCells(); upPos && upPos->ChildCount() > 0) s.up = CheckedFloor::Cell(upPos->Child(0));
    if (GameObject* downCells = down ? down->Find("Pos") : nullptr; downCells && downCells->ChildCount() > 0)
        s.down = CheckedFloor::Cell(downCells->Child(0));
}

void StairContinuityCheck::Content(const CheckedFiles&, CheckFindings& out) {
    for (const auto& [n, below] : stairs_) {
        auto above = stairs_.find(n + 1);
        // A gap or an empty optional drops the pair: with only floors 3 and 5 noted, 3 looks up 4
        // and is passed over.
        if (above == stairs_.end() || !below.up || !above->second.down) continue;
        if (*below.up != *above->second.down)
            out.Fault(below.file, "map", "upDoor",
                      "the up staircase stands at " + CheckedFloor::CellText(*below.up) + " but the down staircase of " +
                          above->second.file + " stands at " + CheckedFloor::CellText(*above->second.down));
    }
}
