// A monster kind has the parts the battle and the overlay look up: the sprite with its two idle
// frames, its cells, its proximity cross as an enemy check, the overlay and a picture for the
// information panel; and a monster, kind or floor object, starts with its hit points whole.
#pragma once
#include "app/CheckFamily.h"

class GameObject;

class MonsterKindCheck final : public CheckFamily {
public:
    void Template(const CheckedTemplate& t, CheckFindings& out) override;
    // What a monster's properties can break, on its kind or on a floor object: hit points and
    // the boss's three cells. Nothing for an object that is no monster.
    static void Values(const std::string& file, const std::string& object, GameObject* o, CheckFindings& out);
};
