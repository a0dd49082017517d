// World sprites and their frame animation.
#include "platform/SpriteRenderer.h"

#include <algorithm>

#include "platform/Registry.h"
#include "platform/Resources.h"

REGISTER_BEHAVIOUR(SpriteRenderer);

void SpriteRenderer::VisitFields(FieldVisitor& v) {
    v.Field("picture", picture);
    v.Field("material", material);
    v.Field("color", color);
    v.Field("size", size);
    v.Field("order", order);
    v.Field("frame", frame);
    v.Field("frameRate", frameRate);
}

double SpriteRenderer::WakeAfter() const {
    // These are the same tests as in Update, so a sprite that Update would leave untouched never
    // asks to be woken.
    if (frameRate <= 0 || !picture || picture.get()->FrameCount() < 2) return kNever;
    // At 10 frames per second with 0.03 s gathered this gives 0.07. Raising frameRate can leave
    // frameTime_ beyond the new step, hence the floor at zero.
    return std::max(0.0, 1.0 / frameRate - frameTime_);
}

void SpriteRenderer::Update(float dt) {
    if (frameRate <= 0 || !picture || picture.get()->FrameCount() < 2) return;
    frameTime_ += dt;
    float step = 1.0f / frameRate;
    // A long dt advances several frames and carries the remainder: 0.25 s at 10 frames per second
    // steps twice and keeps 0.05.
    while (frameTime_ >= step) {
        frameTime_ -= step;
        frame = (frame + 1) % static_cast<int>(picture.get()->FrameCount());
    }
}
