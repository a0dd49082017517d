// What the grid needs of a pickup: whether its cells are flight-only cells. The pickup behaviour
// implements it, so the grid's build knows no item class.
#pragma once

class IFlyArea {
public:
    virtual ~IFlyArea() = default;
    virtual bool IsFlyArea() const = 0;
};
