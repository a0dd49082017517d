// A fire bullet (pooled): flies along its own x axis; meeting the hero it throws him back to the
// floor's arrival spot, unhurt; burning ground and the big fireball stop it.
#pragma once
#include "items/BaseSpeItem.h"
#include "platform/AssetRef.h"

class FireBulletItem : public BaseSpeItem {
    TOWER_BEHAVIOUR(FireBulletItem)
public:
    float speed = 6;  // units per second
    TemplateRef eff;  // impact effect

    void VisitFields(FieldVisitor& v) override;
    // Flies; once off the grid it is put back in its pool.
    void Update(float dt) override;
    void OnTriggerEnter(Collider& other) override;
};
