// The floor on paper is decided conservatively, so that a floor passes only when every player
// gets up: monsters are fought (passable); pickups are walked over and keys taken; burning
// ground and the door group are walked over; walls, flight-only cells (and what stands in
// them), blocking hazards (their answer, a bomb or the cannon's shot, may be spent or missed),
// characters (the water among them) and the other staircases are never crossed; a key buyer
// may be sold any key in hand once he stands beside the player.
#include "app/WayUpCheck.h"

#include "combat/BaseEnemy.h"
#include "floors/SceneDataSetting.h"
#include "floors/SceneManager.h"
#include "hero/KeyDoor.h"
#include "items/BaseItem.h"
#include "npcs/BaseNpc.h"

SoundnessFloor WayUpCheck::OnPaper(const CheckedFloor& fl) {
    const int w = fl.w, h = fl.h;
    SoundnessFloor floor;
    floor.w = w;
    floor.h = h;
    floor.walkable.assign(fl.kind.size(), 0);
    for (size_t i = 0; i < fl.kind.size(); ++i) floor.walkable[i] = fl.kind[i] == 0;
    // Objects mark their cells over the tiles group by group, the later group winning, as the
    // game's grid does; a key door's cell is the search's own to open.
    auto mark = [&](std::pair<int, int> c, bool walk) {
        if (c.first >= 0 && c.second >= 0 && c.first < w && c.second < h)
            floor.walkable[static_cast<size_t>(c.second * w + c.first)] = walk ? 1 : 0;
    };
    auto cells = [](GameObject* o) {
        std::vector<std::pair<int, int>> out;
        if (GameObject* pos = o->Find("Pos"))
            for (size_t k = 0; k < pos->ChildCount(); ++k) out.push_back(CheckedFloor::Cell(pos->Child(k)));
        return out;
    };
    auto children = [](const ObjectRef& ref) {
        std::vector<GameObject*> out;
        if (GameObject* g = ref.get())
            for (size_t i = 0; i < g->ChildCount(); ++i) out.push_back(g->Child(i));
        return out;
    };
    const SceneDataSetting* setting = fl.setting;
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
    for (GameObject* o : children(setting->npcParent)) {
        auto* npc = o->GetComponent<BaseNpc>();
        for (auto c : cells(o)) {
            mark(c, false);
            if (npc && npc->BuysKeys()) floor.buyers.push_back({"npcParent/" + o->name, c});
        }
    }
    for (GameObject* o : children(setting->speStopItemParent))
        for (auto c : cells(o)) mark(c, false);
    for (GameObject* o : children(setting->speItemParent))
        for (auto c : cells(o)) mark(c, true);
    for (GameObject* o : children(setting->keyDoorParent)) {
        auto* door = o->GetComponent<KeyDoor>();
        std::vector<std::pair<int, int>> at = cells(o);
        if (!door || at.empty()) continue;
        for (auto c : at)
            floor.doors.push_back({"keyDoorParent/" + o->name, c, door->color, door->isNormal, door->isFalseDoor, door->isFlyArea});
    }
    floor.start = CheckedFloor::Cell(fl.ArrivalSpot());
    floor.goal = CheckedFloor::Cell(fl.UpCells()->Child(0));
    return floor;
}

void WayUpCheck::Floor(const CheckedFloor& fl, CheckFindings& out) {
    if (!fl.Whole() || fl.UpInPlainReach() != true) return;
    const std::string& f = fl.file;
    SoundnessFloor floor = OnPaper(fl);
    SoundnessResult r = CheckFloorSoundness(floor);
    if (r.verdict == SoundnessResult::Verdict::TooManyDoors) {
        out.Fault(f, "keyDoorParent", "way up", "too many doors to try every order of opening them");
    } else if (r.verdict == SoundnessResult::Verdict::Stranded && r.moves.empty()) {
        std::string shut;
        for (size_t d : r.shut) shut += (shut.empty() ? "" : ", ") + DoorLabel(floor.doors[d]);
        out.Fault(
            f, "stairParent/" + fl.sm->upDoor.get()->name, "way up",
            "out of reach from no keys whatever doors he opens" + (shut.empty() ? std::string() : "; the floor never pays for " + shut));
    } else if (r.verdict == SoundnessResult::Verdict::Stranded) {
        // Runs of doors and of sales: "opening Y(3, 4), B(9, 4), then selling a yellow key".
        std::string said;
        for (size_t i = 0; i < r.moves.size(); ++i) {
            const SoundnessResult::Move& m = r.moves[i];
            bool sameRun = i > 0 && r.moves[i - 1].sale == m.sale;
            said += sameRun ? ", " : (i > 0 ? ", then " : "");
            if (!sameRun) said += m.sale ? "selling " : "opening ";
            said += m.sale ? "a " + KeyColorName(m.color) + " key" : DoorLabel(floor.doors[m.index]);
        }
        const SoundnessResult::Move& last = r.moves.back();
        std::string name = last.sale ? floor.buyers[last.index].name : floor.doors[last.index].name;
        std::pair<int, int> cell = last.sale ? floor.buyers[last.index].cell : floor.doors[last.index].cell;
        out.Fault(f, name + " " + CheckedFloor::CellText(cell), "way up", said + " in this order strands him below the up staircase");
    }
}
