// The hero: one object that lives for the whole run and moves from floor to floor. A tap (or an
// arrow key) becomes a grid path shown as a trail of markers; he walks it cell by cell, and when
// it ends on an enemy, NPC or door the target's proximity check is armed. He also holds the live
// hit points, attack and armour.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "floors/AStarNode.h"
#include "platform/AssetRef.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"

class Animator;
class Material;
class SpriteRenderer;

class Player : public Behaviour {
    TOWER_BEHAVIOUR(Player)
public:
    float speed = 5;
    // The cells still to walk, first step first: copies, so a rebuilt grid leaves nothing dangling.
    std::optional<std::vector<AStarNode>> path;
    TemplateRef runTip;
    std::vector<WeakRef<GameObject>> runTipList;  // one shown marker per remaining path entry
    int32_t hp = 100, attack = 10, armor = 10;
    WeakRef<Animator> ani;
    std::shared_ptr<Material> oriMat, whiteMat;
    ObjectRef drogenFollow;      // the companion, shown while it travels with the hero
    Vec3 currEndPos{-1, -1, 0};  // cell of the last accepted tap

    void VisitFields(FieldVisitor& v) override;
    // Takes the "Ani" child's animator and material, loads the flash material.
    void Awake() override;
    // ClickPath, Move, SetAni.
    void Update(float dt) override;
    // Walking needs every frame; standing still, only a tap or a key (which wake the loop) can
    // change anything, and the armed check's contact and the routines are counted on their own.
    double WakeAfter() const override {
        return HasPath() && path->front().type != AStarType::Enemy ? 0 : kNever;
    }

    // A released pointer over the map, or an arrow key, becomes a tap on a cell.
    void ClickPath();
    // Steps 4 to 11 of a tap on cell (x, y): the road every tap and key press takes.
    void TapCell(int x, int y);
    // One frame of walking.
    void Move(float dt);
    void StopMove(bool isForcePos);
    void CreateRunTip();
    void ClearAllRunTip();
    void SetAni();
    void SetDir(Vec3 pos);
    void ChangeHp(int32_t amount);
    // The hero's cell (his position rounded, halves to even).
    int CellX() const;
    int CellY() const;
    bool HasPath() const { return path && !path->empty(); }
    // A standing key door on the cell whose key the hero holds (a tap on it that finds no path
    // is told so).
    bool UnreachableDoorAt(int x, int y) const;

private:
    Routine NullDealWith();
    Routine Flash();
    SpriteRenderer* AniSprite() const;
};
