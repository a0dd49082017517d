// What the hazards share: where their pooled shots live, effects and clips, the hero.
#pragma once
#include <memory>

#include "platform/Math.h"
#include "platform/Resources.h"

class GameObject;
class Player;

namespace HazardFx {
// A pooled instance of `pre` at `pos` (its turn left as it was). Shots live under the floor's
// root, so that they go with the floor they were fired on.
GameObject* Shot(const std::shared_ptr<Template>& pre, Vec3 pos);
// Turns `o` to `degrees` in the world.
void Turn(GameObject* o, float degrees);
// A pooled effect at `pos` (nothing when the template is unset).
void Effect(const std::shared_ptr<Template>& eff, Vec3 pos);
// Plays a clip once at volume 1.
void Play(const std::shared_ptr<AudioClip>& clip);
// The hero while he is shown on a floor, else null.
Player* Hero();
// A shot that has left the grid by more than a cell hits nothing more: it is put away.
bool OffGrid(Vec3 pos);
// One step of a shot along its own x axis at `speed` cells a second; a shot that leaves the
// grid is hidden (nothing stops one that missed: it would fly, and be stepped, for ever).
void Fly(GameObject* shot, float speed, float dt);
}  // namespace HazardFx
