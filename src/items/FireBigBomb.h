// The big fire cannon: the hero's first touch fires one big fireball from its muzzle, 0.15 s
// later, along the way the muzzle faces.
#pragma once
#include "items/BaseSpeItem.h"
#include "platform/AssetRef.h"
#include "platform/Resources.h"

class FireBigBomb : public BaseSpeItem {
    TOWER_BEHAVIOUR(FireBigBomb)
public:
    bool isFire = false;
    TemplateRef fireBullet;  // the big fireball
    ObjectRef pos;           // the muzzle
    ClipRef clip;

    void VisitFields(FieldVisitor& v) override;
    // The hero's first contact fires; later ones do nothing.
    void OnTriggerEnter(Collider& other) override;
    // Waits 0.15 s, then the fireball leaves the muzzle with the cannon's sound.
    Routine Fire();
    // Touched, and the fireball not out yet.
    bool ShotPending() const { return shotPending_; }

private:
    bool shotPending_ = false;
};
