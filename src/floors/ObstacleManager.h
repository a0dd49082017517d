// The pathfinding grid of the floor being played: built from the floor's three tile layers one
// frame after the floor is created, then marked with the floor's objects at floor set-up.
#pragma once
#include "core/SingletonManager.h"
#include "floors/AStarType.h"
#include "platform/AssetRef.h"

class TileLayer;

class ObstacleManager : public SingletonManager<ObstacleManager> {
    TOWER_BEHAVIOUR(ObstacleManager)
public:
    int32_t mapW = 12, mapH = 10;
    ObjectRef wallTile, groundTile, flyTile;  // tile layers: Run, Stop, Fly

    void VisitFields(FieldVisitor& v) override;
    // Registers, then starts Init.
    void Awake() override;
    // Clears the grid, sizes it and writes the three layers in order (a later layer wins).
    void SetAllTileMap();
    // Every tile of the layer marks its cell with `type`; cells outside the grid are ignored.
    static void SetTileMap(TileLayer* tilemap, AStarType type);
    // Marks the current floor's object groups, in their fixed order.
    void SetParent();
    // Marks the active objects of one group by their "Pos" markers; an absent group is skipped.
    static void SetOther(GameObject* parent, AStarType type, int32_t weight);

private:
    Routine Init();
    static TileLayer* Layer(const ObjectRef& r);
};
