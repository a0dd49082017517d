// A fire turret: shoots a fire bullet at the hero every fireStopTimer seconds while he is
// within range r; destroyed by the big fireball.
#pragma once
#include "items/BaseSpeItem.h"
#include "platform/AssetRef.h"

class FireItem : public BaseSpeItem {
    TOWER_BEHAVIOUR(FireItem)
public:
    float r = 6;
    float fireTimer = 0.1f;
    float fireStopTimer = 0.1f;
    TemplateRef firePre;  // the fire bullet
    TemplateRef fireEff;  // muzzle flash and destruction effect

    void VisitFields(FieldVisitor& v) override;
    // Counts down; once ready, fires as soon as the hero is nearer than r.
    void Update(float dt) override;
    // With the hero in range: until the next shot. Out of range it waits for him, and only his
    // walking (which runs every frame anyway) or a shot can bring him in.
    double WakeAfter() const override;
    // Destroyed: finished and hidden, with its effect and the common death sound.
    void Die();
    // A big fireball puts a burning turret out and is spent on it.
    bool OnBigFireball() override {
        if (IsFinished()) return false;
        Die();
        return true;
    }

private:
    bool HeroInRange(Vec3& toHero) const;
};
