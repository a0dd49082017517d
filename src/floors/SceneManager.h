// The per-floor service: floor set-up once the saved state is restored, and the play-time clock.
#pragma once
#include "core/SingletonManager.h"
#include "floors/AStarType.h"
#include "floors/SceneDataSetting.h"

class SceneManager : public SingletonManager<SceneManager> {
    TOWER_BEHAVIOUR(SceneManager)
public:
    ObjectRef upDoor, downDoor;      // the staircases, each with a "downPos" child
    WeakRef<SceneDataSetting> data;  // the floor's state, on the same object

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    // Advances the play-time clock.
    void Update(float dt) override;
    // The play time only adds up frame times; it never needs a frame of its own.
    double WakeAfter() const override { return kNever; }
    // Floor set-up: hero at the arrival staircase, floor reached, HUD messages, object marks on
    // the grid, staircase weights, one-time dialogues. Runs once the saved state is restored.
    void Init();
    // Re-marks the cells of an object that goes away (its "Pos" markers, in order); the first
    // marker outside the grid stops the marking.
    void SetAStar(GameObject* trans, AStarType type, int32_t weight);
    // Puts the companion (when it travels with the hero) on the first free cell around him: one
    // he could walk on with no pickup or staircase on it; on his own spot when none is free.
    void PlaceCompanion();
    // The current floor's state, or null while no floor exists (never creates a service).
    static SceneDataSetting* CurrentData() { return Exists() ? Instance()->data.get() : nullptr; }
};
