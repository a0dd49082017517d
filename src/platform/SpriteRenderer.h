// A picture in the world, centred on its object, one world unit per cell.
#pragma once
#include "platform/AssetRef.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"

class SpriteRenderer : public Behaviour {
    TOWER_BEHAVIOUR(SpriteRenderer)
public:
    PictureRef picture;
    MaterialRef material;
    Color color{1, 1, 1, 1};
    Vec2 size{1, 1};     // world units
    int order = 0;       // higher draws later
    int frame = 0;
    float frameRate = 0; // frames per second; 0 = stay on `frame`
    void VisitFields(FieldVisitor& v) override;
    void Update(float dt) override;
    // The time left until the next picture frame; kNever when it does not animate.
    double WakeAfter() const override;

private:
    float frameTime_ = 0;
};
