// The obstacle grid: tile layers first, then the object groups.
#include "floors/ObstacleManager.h"

#include "floors/AStar.h"
#include "floors/IEnemyState.h"
#include "floors/IFlyArea.h"
#include "floors/SceneManager.h"
#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/TileLayer.h"

// Fills the shared AStar grid in two stages. Awake starts Init, which a frame later resets the
// grid and stamps the tile layers through SetAllTileMap and SetTileMap; SetParent then lays the
// current floor's object groups over them through SetOther. Both stages write to the same cells
// and a later write replaces an earlier one, so SetParent has to run after the reset, which would
// wipe its marks.
REGISTER_BEHAVIOUR(ObstacleManager);

void ObstacleManager::VisitFields(FieldVisitor& v) {
    SingletonManager::VisitFields(v);
    v.Field("mapW", mapW);
    v.Field("mapH", mapH);
    v.Field("wallTile", wallTile);
    v.Field("groundTile", groundTile);
    v.Field("flyTile", flyTile);
}

void ObstacleManager::Awake() {
    SingletonManager::Awake();
    StartRoutine(Init());
}

TileLayer* ObstacleManager::Layer(const ObjectRef& r) {
    GameObject* o = r.get();
    return o ? o->GetComponent<TileLayer>() : nullptr;
}

Routine ObstacleManager::Init() {
    // The fly layer only marks cells; it is never drawn.
    if (TileLayer* fly = Layer(flyTile)) fly->hidden = true;
    // Until this resumes, the shared grid still holds whatever was there before.
    co_await NextFrame{};
    // A floor copy (the stairs panel's preview) has lost its SceneManager and must not touch
    // the grid of the floor being played.
    GameObject* parent = gameObject()->parent();
    if (parent && parent->GetComponent<SceneManager>()) SetAllTileMap();
}

void ObstacleManager::SetAllTileMap() {
    AStar* a = AStar::Instance();
    a->ClearAllData();
    a->Init(mapW, mapH);
    SetTileMap(Layer(wallTile), AStarType::Run);
    SetTileMap(Layer(groundTile), AStarType::Stop);
    SetTileMap(Layer(flyTile), AStarType::Fly);
}

void ObstacleManager::SetTileMap(TileLayer* tilemap, AStarType type) {
    // Layer gives null for an empty reference or an object without a TileLayer; the cells then
    // keep their earlier type.
    if (!tilemap) return;
    AStar* a = AStar::Instance();
    for (int y = 0; y < tilemap->height; ++y)
        for (int x = 0; x < tilemap->width; ++x) {
            if (!tilemap->HasTile(x, y)) continue;
            Vec3 corner = tilemap->CellToWorld(x, y);
            // Half a cell is added to get from corner to centre: a corner at 2.5 gives cell 3.
            // Whole-number corners would land on ties, where 2 and 3 round to 2 and 4.
            a->SetType(RoundHalfEven(corner.x + 0.5f), RoundHalfEven(corner.y + 0.5f), type);
        }
}

void ObstacleManager::SetParent() {
    SceneDataSetting* d = SceneManager::CurrentData();
    if (!d) return;
    // Order decides shared cells: an enemy standing on an item's cell turns Run with weight 5 into
    // Enemy with weight 0.
    SetOther(d->doorParent.get(), AStarType::Run, 5);
    SetOther(d->keyDoorParent.get(), AStarType::Enemy, 0);
    SetOther(d->itemParent.get(), AStarType::Run, 5);
    SetOther(d->stairParent.get(), AStarType::Run, 0);
    SetOther(d->enemyParent.get(), AStarType::Enemy, 0);
    SetOther(d->npcParent.get(), AStarType::Enemy, 0);
    SetOther(d->speStopItemParent.get(), AStarType::Stop, 0);
    SetOther(d->speItemParent.get(), AStarType::Run, 0);
}

void ObstacleManager::SetOther(GameObject* parent, AStarType type, int32_t weight) {
    if (!parent) return;
    AStar* a = AStar::Instance();
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        GameObject* child = parent->Child(i);
        // An inactive object leaves no mark, so its cells keep what the layers or earlier groups
        // wrote.
        if (!child->activeSelf()) continue;
        const IFlyArea* item = child->GetComponent<IFlyArea>();
        IEnemyState* enemy = child->GetComponent<IEnemyState>();
        GameObject* pos = child->Find("Pos");
        if (!pos) continue;  // content fault, reported by `tower check`
        // Markers outside the grid are ignored one by one here (SetType and SetWeight do it).
        for (size_t k = 0; k < pos->ChildCount(); ++k) {
            Vec3 p = pos->Child(k)->Position();
            int x = RoundHalfEven(p.x), y = RoundHalfEven(p.y);
            a->SetType(x, y, type);
            a->SetWeight(x, y, weight);
            // Must follow the group's own SetType, which would otherwise overwrite Fly; the weight
            // stays the group's.
            if (item && item->IsFlyArea()) a->SetType(x, y, AStarType::Fly);
            if (enemy && enemy->IsBossFly() && (k == 0 || k == 2)) a->SetType(x, y, AStarType::Fly);
        }
    }
}
