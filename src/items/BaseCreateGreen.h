// A set of green placement markers (the bomb's or the transfer scroll's), taken from the pool by
// a tool button. While it is shown map taps are blocked; it hides its markers and itself a moment
// after it is told to close.
#pragma once
#include <vector>

#include "platform/AssetRef.h"
#include "platform/Behaviour.h"

class BaseCreateGreen : public Behaviour {
    TOWER_BEHAVIOUR(BaseCreateGreen)
public:
    float closeTimer = 0.05f;
    bool isClose = false;
    TemplateRef createPre;  // the green marker
    std::vector<WeakRef<GameObject>> list;

    void VisitFields(FieldVisitor& v) override;
    // Shown (taken from the pool): blocks map taps, restarts the close timer, places the markers.
    // Kinds that override it call the base first.
    void OnEnable() override;
    // Hidden: releases its block of map taps. Kinds that override it call the base first.
    void OnDisable() override;
    // Takes every press on the map while shown (its release is no map tap, whenever it comes).
    // Counts the close down once `isClose` is set, then hides the markers and the set; while
    // open, a press on a cell that can be chosen is passed to Use.
    void Update(float dt) override;
    // Only a closing set counts time; a shown one waits for a press, which wakes the loop.
    double WakeAfter() const override { return isClose ? (closeTimer > 0 ? closeTimer : 0) : kNever; }

    // For scene bindings: start closing.
    void CloseSelf() { isClose = true; }
    // Places the markers; runs at every showing, after the base step.
    virtual void CreatePre() {}
    // The tool's effect at the chosen cell (walkable or flight-only, on the floor); it sets
    // `isClose` once it has spent the tool.
    virtual void Use(int cx, int cy) { (void)cx, (void)cy; }

protected:
    // A marker from the pool at cell (x, y), remembered in `list`.
    void PlaceMarker(int x, int y);
    // The cell of a press on the map this frame that no interface control took, if any.
    bool PressedCell(int& x, int& y) const;

private:
    bool blocking_ = false;  // this showing holds one count of the map block
};
