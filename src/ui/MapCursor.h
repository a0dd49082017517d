// The hover highlight: an outline on the map cell under a mouse pointer, shown only while a
// floor is played and a tap there would reach the map.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "platform/AssetRef.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"

class Camera;

class MapCursor : public Behaviour {
    TOWER_BEHAVIOUR(MapCursor)
public:
    using Cell = std::array<int32_t, 2>;  // x, y
    ObjectRef mark;                       // the outline: placed on the cell, shown and hidden

    void VisitFields(FieldVisitor& v) override;
    void Update(float dt) override;
    // At once when the outline is not where it should be; kNever otherwise (it follows input).
    double WakeAfter() const override;

    // The cell under a reference screen point, when the point lies in the camera's viewport.
    static std::optional<Cell> CellUnder(const Camera& cam, Vec2 point);
    // Where the outline belongs this frame; nullopt = hidden.
    std::optional<Cell> Wanted() const;
    // Where it is shown; nullopt while hidden.
    std::optional<Cell> Shown() const;
};
