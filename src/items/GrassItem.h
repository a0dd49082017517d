// A bush: blocks its cell until a bomb explosion cuts it down. Its fall can reach the cells
// around it (the template's "Spread" child, shown by its end animation), breaking ground objects.
#pragma once
#include "items/BaseSpeItem.h"

class Animator;

class GrassItem : public BaseSpeItem {
    TOWER_BEHAVIOUR(GrassItem)
public:
    WeakRef<Animator> ani;

    // Takes the animator of its own object.
    void Awake() override;
    // An explosion (an object carrying BombAttack) cuts it down.
    void OnTriggerEnter(Collider& other) override;
    // The "Die" animation, finished (still shown for the animation), the hurt sound soon after.
    void PlayAttack();
    // Waits 0.15 s, then the common hurt sound.
    Routine PlayAud();
    // "Spread": shows the child "Spread" (animation events call it while the bush falls).
    bool Invoke(std::string_view action) override;
};
