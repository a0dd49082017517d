// The state dump of scripted runs.
#include "app/Dump.h"

#include <cmath>

#include "combat/BaseEnemy.h"
#include "core/AudManager.h"
#include "core/PanelManager.h"
#include "core/PoolManager.h"
#include "core/TipManager.h"
#include "floors/AStar.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "items/UIItemType.h"
#include "hero/CheckEnemy.h"
#include "hero/CheckManager.h"
#include "items/FireBigBullet.h"
#include "items/FireBulletItem.h"
#include "items/CreateBombGreen.h"
#include "items/CreateTransferGreen.h"
#include "items/DropCoin.h"
#include "items/ItemButton.h"
#include "npcs/SayPanel.h"
#include "platform/Audio.h"
#include "platform/JsonFields.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "save/SaveManager.h"
#include "ui/GamePanel.h"
#include "ui/MapCursor.h"

using nlohmann::ordered_json;

namespace {

// Builds one JSON snapshot of the running game by reading its live objects. DumpState fills the
// top-level keys in a fixed order and calls a helper for each larger part, such as the grid, the
// floor's objects or the pooled effects. What does not exist at that moment becomes null, zero or
// an empty list, so a reader finds the same top-level keys in each dump. Coordinates are rounded
// to thousandths, and cells are whole numbers made by RoundHalfEven. Of the pooled objects,
// Effects lists what Shots and Coins leave over.
ordered_json Notices() {
    ordered_json out = ordered_json::array();
    TipManager* tips = TipManager::Instance();
    GameObject* stack = tips->parent.get();
    if (!stack) return out;
    for (size_t i = 0; i < stack->ChildCount(); ++i) {
        GameObject* e = stack->Child(i);
        if (!e->activeInHierarchy()) continue;
        GameObject* num = e->Find("Num");
        Text* t = num ? num->GetComponent<Text>() : nullptr;
        // A shown notice without a "Num" text still gets an entry, an empty string, so the list is
        // as long as the number of notices on show.
        out.push_back(t ? t->text : "");
    }
    return out;
}

ordered_json Dialog() {
    // The dialogue panel shows its speaker at "Bg/Name" and the current line at "Bg/Des".
    SayPanel* say = PanelManager::Get<SayPanel>();
    // Null means that there is no dialogue panel; a panel whose texts are missing gives an object
    // with empty strings instead.
    if (!say || !say->item) return nullptr;
    auto text = [&](const char* p) -> std::string {
        GameObject* o = say->item->Find(p);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "";
    };
    return ordered_json{{"name", text("Bg/Name")}, {"text", text("Bg/Des")}};
}

// The hero's remaining path as [[x, y], ...].
ordered_json PathCells(const Player* p) {
    // No hero and no path both give an empty list; the "hero" key of the dump, null without a
    // player, tells them apart.
    ordered_json out = ordered_json::array();
    if (p && p->path)
        for (const AStarNode& n : *p->path) out.push_back({n.gridPos.x, n.gridPos.y});
    return out;
}

// The armed proximity checks, named by the group and child index of the object they belong to.
ordered_json ArmedChecks() {
    ordered_json out = ordered_json::array();
    if (!CheckManager::Exists()) return out;
    for (const WeakRef<CheckEnemy>& c : CheckManager::Instance()->allCheck) {
        CheckEnemy* check = c.get();
        // The references are weak, so a check that is gone is passed over, as is one that is not
        // armed.
        if (!check || !check->IsArmed()) continue;
        // The check sits on a child of the object it belongs to, so that object is one level up
        // and its group two. Without a parent the entry still appears, with group "" and index -1.
        GameObject* owner = check->gameObject()->parent();
        GameObject* group = owner ? owner->parent() : nullptr;
        out.push_back({{"group", group ? group->name : ""}, {"index", owner ? owner->SiblingIndex() : -1}});
    }
    return out;
}

// Flattens the grid into two parallel lists: entry i of "type" and entry i of "weight" describe
// the same cell, in the grid's own index order. The type is written as its number, so renumbering
// the enum changes the dump.
ordered_json Grid() {
    const AStarGrid& g = AStar::Instance()->grid();
    ordered_json types = ordered_json::array(), weights = ordered_json::array();
    for (size_t i = 0; i < g.Size(); ++i) {
        types.push_back(static_cast<int>(g.At(i).type));
        weights.push_back(g.At(i).weight);
    }
    return {{"w", g.Width()}, {"h", g.Height()}, {"type", std::move(types)}, {"weight", std::move(weights)}};
}

// Gives [x, y] as whole numbers and ignores z: an object at (3.2, 6.9) is reported at cell [3, 7].
ordered_json CellOf(const GameObject* o) {
    Vec3 p = o->Position();
    return ordered_json::array({RoundHalfEven(p.x), RoundHalfEven(p.y)});
}

// Every object of the floor's groups with the cells its markers cover.
ordered_json Objects(SceneDataSetting& s) {
    ordered_json out = ordered_json::array();
    // The "group" values come from this table and not from the scene objects, whereas ArmedChecks
    // writes the group object's own name.
    const std::pair<const char*, const ObjectRef*> groups[] = {{"doorParent", &s.doorParent},
                                                               {"keyDoorParent", &s.keyDoorParent},
                                                               {"itemParent", &s.itemParent},
                                                               {"stairParent", &s.stairParent},
                                                               {"enemyParent", &s.enemyParent},
                                                               {"npcParent", &s.npcParent},
                                                               {"speStopItemParent", &s.speStopItemParent},
                                                               {"speItemParent", &s.speItemParent}};
    for (auto [name, ref] : groups) {
        GameObject* g = ref->get();
        if (!g) continue;
        for (size_t i = 0; i < g->ChildCount(); ++i) {
            GameObject* o = g->Child(i);
            ordered_json cells = ordered_json::array();
            // The children of "Pos" are the markers, one for each cell covered. Without "Pos" the
            // list stays empty, and "at" still gives the object's own cell.
            if (GameObject* pos = o->Find("Pos"))
                for (size_t k = 0; k < pos->ChildCount(); ++k) cells.push_back(CellOf(pos->Child(k)));
            // The index counts hidden children too, and "active" is the object's own flag, not
            // activeInHierarchy as in most other parts of the dump.
            out.push_back({{"group", name},
                           {"index", i},
                           {"name", o->name},
                           {"template", o->templatePath},
                           {"cells", std::move(cells)},
                           {"active", o->activeSelf()},
                           {"at", CellOf(o)}});
        }
    }
    return out;
}

// Takes the first marker under "Pos" as the staircase's cell and falls back to the staircase's own
// position when there is no marker. A missing staircase gives null.
ordered_json StairCell(const ObjectRef& door) {
    GameObject* d = door.get();
    if (!d) return nullptr;
    GameObject* pos = d->Find("Pos");
    return pos && pos->ChildCount() > 0 ? CellOf(pos->Child(0)) : CellOf(d);
}

// The enemies of the floor, living and dead, in child order, with their forecast as it stands.
ordered_json Enemies(SceneDataSetting& s) {
    ordered_json out = ordered_json::array();
    GameObject* g = s.enemyParent.get();
    if (!g) return out;
    for (size_t i = 0; i < g->ChildCount(); ++i) {
        BaseEnemy* e = g->Child(i)->GetComponent<BaseEnemy>();
        // A child without a BaseEnemy is skipped but still counted, so "index" matches the
        // enemyParent entries of Objects: enemies at children 0 and 2 are listed with indexes 0
        // and 2.
        if (!e) continue;
        const EnemyData& d = e->Data();
        // CriticalText takes a Forecast, so one is made with just these two numbers from the
        // enemy's data. Its other members keep their initial values; if CriticalText comes to need
        // another one, it must be copied here as well.
        Forecast f;
        f.attackPlayerNum = d.attackPlayerNum;
        f.damageNum = d.damageNum;
        out.push_back({{"index", i},
                       {"name", d.myName},
                       {"cell", CellOf(e->gameObject())},
                       {"currHp", d.currHp},
                       {"maxHp", d.maxHp},
                       {"attack", d.attack},
                       {"armor", d.armor},
                       {"dropCoin", d.dropCoin},
                       {"isNoArmor", e->isNoArmor},
                       {"isForAttack", e->isForAttack},
                       {"isBomb", e->isBomb},
                       {"bombHp", std::round(double(e->bombHp) * 1000.0) / 1000.0},
                       {"isDie", d.isDie},
                       {"forecast",
                        {{"attackPlayerNum", d.attackPlayerNum},
                         {"attackPlayerBombOriNum", d.attackPlayerBombOriNum},
                         {"damageNum", d.damageNum},
                         {"towDamageNum", d.towDamageNum},
                         {"towDamage", d.towDamage},
                         {"attackMyNum", d.attackMyNum},
                         {"critical", CriticalText(f)}}}});
    }
    return out;
}

// Every pooled object that is shown now, with the name of its pool (its template).
template <class F>
void ForEachShownPooled(F&& f) {
    // Goes pool by pool and hands f the pool's name and the object. Hidden objects and references
    // whose object is gone are skipped, and without a pool manager f is not called at all.
    if (!PoolManager::Exists()) return;
    for (auto& [name, pool] : PoolManager::Instance()->pools)
        for (const WeakRef<GameObject>& w : pool.list)
            if (GameObject* o = w.get(); o && o->activeInHierarchy()) f(name, *o);
}

// Scales up, rounds to a whole number and scales back, in double to keep the digits: 1.23456 at
// scale 1000 becomes 1234.56, then 1235, then 1.235.
double Rounded(float v, double scale) { return std::round(double(v) * scale) / scale; }

// The flying shots of the hazards (pooled fire bullets and fireballs) that are shown.
ordered_json Shots() {
    ordered_json out = ordered_json::array();
    ForEachShownPooled([&](const std::string&, GameObject& o) {
        // The component decides the kind, not the pool's name; an object with neither component
        // yields null and is skipped.
        const char* kind = o.GetComponent<FireBulletItem>()  ? "FireBullet"
                           : o.GetComponent<FireBigBullet>() ? "BigFireball"
                                                             : nullptr;
        if (!kind) return;
        Vec3 p = o.Position();
        out.push_back({{"kind", kind}, {"x", Rounded(p.x, 1000)}, {"y", Rounded(p.y, 1000)}, {"rotation", Rounded(o.WorldRotation(), 100)}});
    });
    return out;
}

// The dropped coins on their way to the hero.
ordered_json Coins() {
    ordered_json out = ordered_json::array();
    ForEachShownPooled([&](const std::string&, GameObject& o) {
        DropCoin* c = o.GetComponent<DropCoin>();
        if (!c) return;
        Vec3 p = o.Position();
        out.push_back({{"x", Rounded(p.x, 1000)}, {"y", Rounded(p.y, 1000)}, {"phase", c->Phase()}, {"value", c->value}});
    });
    return out;
}

// The other pooled objects that are shown (effects such as the death puff or the princess's
// curse), by template.
ordered_json Effects() {
    ordered_json out = ordered_json::array();
    ForEachShownPooled([&](const std::string& name, GameObject& o) {
        // These tests mirror those of Shots and Coins. A new kind of pooled object that gets a
        // list of its own must be excluded here too, or it will be reported twice.
        if (o.GetComponent<FireBulletItem>() || o.GetComponent<FireBigBullet>() || o.GetComponent<DropCoin>()) return;
        Vec3 p = o.Position();
        out.push_back({{"template", name}, {"x", Rounded(p.x, 1000)}, {"y", Rounded(p.y, 1000)}});
    });
    return out;
}

// What the tool bar's buttons show, by kind name; null without a HUD.
ordered_json Tools() {
    GamePanel* hud = PanelManager::Get<GamePanel>();
    if (!hud || !hud->item) return nullptr;
    std::vector<ItemButton*> buttons;
    hud->item->GetComponentsInChildren<ItemButton>(buttons, true);
    ordered_json out = ordered_json::object();
    // The entry is set by key, so if two buttons had the same kind, the later count would replace
    // the earlier one.
    for (ItemButton* b : buttons) out[UIItemTypeName(b->type)] = b->Count();
    return out;
}

// The cells of the shown markers of every shown marker set of one kind.
template <class Set>
ordered_json MarkerCells(World& world) {
    // Set can be any component type with a `list` of weak references to its markers. Cells are not
    // made unique: one covered by markers of two sets is listed twice.
    ordered_json out = ordered_json::array();
    for (size_t r = 0; r < world.RootCount(); ++r) {
        std::vector<Set*> sets;
        world.Root(r)->GetComponentsInChildren<Set>(sets, false);
        for (Set* s : sets)
            for (const WeakRef<GameObject>& m : s->list)
                if (GameObject* o = m.get(); o && o->activeInHierarchy()) out.push_back(CellOf(o));
    }
    return out;
}

}  // namespace

ordered_json DumpState(World& world) {
    GameManager* gm = GameManager::Instance();
    ordered_json d;
    d["frame"] = world.frameCount();
    d["time"] = std::round(world.time() * 1000.0) / 1000.0;
    d["panels"] = PanelManager::OpenNames();
    d["notices"] = Notices();
    d["dialog"] = Dialog();
    // Stays null without a player, so a reader can tell a missing hero from a hidden one, whose
    // "active" is false.
    ordered_json hero = nullptr;
    if (Player* p = gm->player.get()) {
        Vec3 pos = p->gameObject()->Position();
        hero = {{"active", p->gameObject()->activeInHierarchy()},
                {"x", std::round(double(pos.x) * 1000.0) / 1000.0},
                {"y", std::round(double(pos.y) * 1000.0) / 1000.0},
                {"cell", {RoundHalfEven(pos.x), RoundHalfEven(pos.y)}},
                {"hp", p->hp},
                {"attack", p->attack},
                {"armor", p->armor}};
    }
    d["hero"] = hero;
    d["path"] = PathCells(gm->player.get());
    size_t runTips = 0;
    ordered_json companion = nullptr;
    if (Player* p = gm->player.get()) {
        // Entries of runTipList may be hidden or gone, so its size would not do; just the markers
        // on show are counted.
        for (const WeakRef<GameObject>& t : p->runTipList)
            if (GameObject* o = t.get(); o && o->activeInHierarchy()) ++runTips;
        // The companion is reached through the player, so without a player it is null as well.
        if (GameObject* dragon = p->drogenFollow.get()) {
            Vec3 pos = dragon->Position();
            companion = {{"active", dragon->activeInHierarchy()},
                         {"x", std::round(double(pos.x) * 1000.0) / 1000.0},
                         {"y", std::round(double(pos.y) * 1000.0) / 1000.0},
                         {"cell", {RoundHalfEven(pos.x), RoundHalfEven(pos.y)}}};
        }
    }
    d["runTips"] = runTips;
    d["companion"] = companion;
    d["checks"] = ArmedChecks();
    ordered_json floor = nullptr;
    if (SceneDataSetting* s = gm->currLv ? SceneManager::CurrentData() : nullptr) floor = s->roomId;
    d["floor"] = floor;
    d["grid"] = Grid();
    // This pointer governs the floor parts below. When it is null, objects and enemies are empty
    // lists, and stairs and room are null.
    SceneDataSetting* setting = gm->currLv ? SceneManager::CurrentData() : nullptr;
    d["objects"] = setting ? Objects(*setting) : ordered_json::array();
    SceneManager* sm = setting && SceneManager::Exists() ? SceneManager::Instance() : nullptr;
    // Null as a whole means no floor data or no scene manager, whereas a null "up" or "down" means
    // that this one staircase is missing. Both branches are ordered_json because the conditional
    // needs one common type.
    d["stairs"] = sm ? ordered_json{{"up", StairCell(sm->upDoor)}, {"down", StairCell(sm->downDoor)}} : ordered_json(nullptr);
    d["enemies"] = setting ? Enemies(*setting) : ordered_json::array();
    d["shots"] = Shots();
    d["coins"] = Coins();
    d["effects"] = Effects();
    d["room"] = setting ? ToJson(setting->data) : ordered_json(nullptr);
    d["canSceneClick"] = gm->canSceneClick;
    d["sceneClickNum"] = gm->sceneClickNum;
    d["isBattle"] = gm->isBattle;
    ordered_json cursor = nullptr;
    // Two numbers in braces become a JSON list such as [4, 7], while the braced name and value
    // pairs of the hero become an object. The cursor stays null when there is no MapCursor or it
    // shows no cell.
    if (MapCursor* mc = world.FindObjectOfType<MapCursor>())
        if (auto cell = mc->Shown()) cursor = {(*cell)[0], (*cell)[1]};
    d["cursor"] = cursor;
    d["tools"] = Tools();
    d["markers"] = {{"bomb", MarkerCells<CreateBombGreen>(world)}, {"transfer", MarkerCells<CreateTransferGreen>(world)}};
    d["dataNum"] = SaveManager::Instance()->dataNum;
    d["data"] = ToJson(gm->data);
    d["gameData"] = ToJson(gm->gameData);
    AudioOut& out = AudioOut::Instance();
    // The clip is null when there is no music clip, and the volume is still written, to
    // thousandths: 0.33333 becomes 0.333.
    d["music"] = {{"clip", out.MusicClip() ? ordered_json(out.MusicClip()->name()) : ordered_json(nullptr)},
                  {"volume", std::round(double(out.MusicVolume()) * 1000.0) / 1000.0},
                  {"on", out.MusicPlaying()}};
    d["musicStarts"] = AudManager::Exists() ? AudManager::Instance()->BgmStarts() : 0;
    d["sounds"] = out.TakeEffectsPlayed();
    d["log"] = Log::TakeCaptured();
    return d;
}
