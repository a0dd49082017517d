// A floor's grouped objects, one by one: hazards stand in their own layer (the walkable kind,
// burning ground, in speItemParent, every other kind in speStopItemParent, each recorded in its
// layer's list) and those layers hold nothing else; every object has "Pos" markers inside the
// grid; a monster's properties leave it whole.
#pragma once
#include "app/CheckFamily.h"

class GameObject;

class FloorObjectCheck final : public CheckFamily {
public:
    void Floor(const CheckedFloor& f, CheckFindings& out) override;

private:
    static void HazardLayer(const std::string& f, const std::string& name, const std::string& group, const GameObject* o,
                            CheckFindings& out);
};
