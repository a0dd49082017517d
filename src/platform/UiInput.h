// Routes the pointer to the interface in phase 1 of the frame: presses and releases that land on
// a control are taken by it (and marked consumed, so they are not also taps on the map), buttons
// click on a press and release over them, scroll views follow drags and the wheel.
#pragma once
#include "platform/Math.h"
#include "platform/WeakRef.h"

class World;
class GameObject;
class Button;
class ScrollRect;

class UiInput {
public:
    // Uses and updates world.input() for this frame.
    void Route(World& world);
    // The topmost interface object at a reference-screen point that takes the pointer, or null.
    static GameObject* HitTest(World& world, Vec2 point);
    // The button that a hit on `obj` would press: on the object or its nearest ancestor.
    static Button* ButtonFor(GameObject* obj);

private:
    WeakRef<Button> pressed_;
    WeakRef<Button> hovered_;
    WeakRef<ScrollRect> dragging_;
    Vec2 pressPoint_, lastPoint_;
    bool pressOnUi_ = false;
    bool dragMoved_ = false;
};
