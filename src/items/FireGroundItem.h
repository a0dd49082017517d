// Burning ground: walkable, stops fire bullets, put out by the big fireball.
#pragma once
#include "items/BaseSpeItem.h"
#include "platform/AssetRef.h"

class FireGroundItem : public BaseSpeItem {
    TOWER_BEHAVIOUR(FireGroundItem)
public:
    TemplateRef dieEff;  // extinguish effect

    void VisitFields(FieldVisitor& v) override;
    // Put out: its effect, then finished and hidden.
    void Die();
    bool IsWalkable() const override { return true; }
    // A big fireball puts it out and flies on; a small one burns out on it.
    bool OnBigFireball() override {
        Die();
        return false;
    }
    bool StopsFireball() const override { return true; }
};
