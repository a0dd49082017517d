// A layer of tiles over a rectangle of cells; cell (x, y) has its centre at world (x, y) of
// the layer's object, with y growing upwards.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"

class Picture;

class TileLayer : public Behaviour {
    TOWER_BEHAVIOUR(TileLayer)
public:
    int32_t width = 0, height = 0;
    std::vector<std::string> pictures;  // picture paths; cell value n means pictures[n - 1]
    std::string cells;                  // authored form: comma-separated values, top row first
    bool hidden = false;
    int order = -100;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    // Cell bounds: x in [0, width), y in [0, height).
    bool HasTile(int x, int y) const;
    int TileAt(int x, int y) const;
    // World position of the lower-left corner of a cell.
    Vec3 CellToWorld(int x, int y) const;
    const std::vector<std::shared_ptr<Picture>>& Loaded() const { return loaded_; }
    void Decode();

private:
    std::vector<int32_t> grid_;  // row 0 is y = 0 (bottom)
    std::vector<std::shared_ptr<Picture>> loaded_;
};
