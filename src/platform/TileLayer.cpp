// Tile layers: decoding the authored cells, lookups, cell positions.
#include "platform/TileLayer.h"

#include <algorithm>
#include <sstream>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Resources.h"

// Turns the comma-separated cells into a grid stored bottom row first and loads the listed
// pictures. Lookups use the decoded grid, so Decode must run again after cells, width or height
// change.
REGISTER_BEHAVIOUR(TileLayer);

void TileLayer::VisitFields(FieldVisitor& v) {
    v.Field("width", width);
    v.Field("height", height);
    v.Field("pictures", pictures);
    v.Field("cells", cells);
    v.Field("hidden", hidden);
    v.Field("order", order);
}

void TileLayer::Decode() {
    grid_.assign(static_cast<size_t>(std::max(0, width) * std::max(0, height)), 0);
    std::stringstream ss(cells);
    std::string item;
    int i = 0;
    while (std::getline(ss, item, ',') && i < width * height) {
        int value = 0;
        try {
            value = std::stoi(item);
        } catch (...) {
            // Text that stoi cannot parse, or a number too big for int, becomes an empty cell.
            value = 0;
        }
        int row = i / width, col = i % width;  // authored top row first
        // With height 3, authored row 0 goes to y = 2 and row 2 to y = 0.
        int y = height - 1 - row;
        grid_[static_cast<size_t>(y * width + col)] = value;
        ++i;
    }
    loaded_.clear();
    for (auto& p : pictures) loaded_.push_back(Resources::Instance().LoadPicture(p));
}

void TileLayer::Awake() { Decode(); }

int TileLayer::TileAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || grid_.empty()) return 0;
    return grid_[static_cast<size_t>(y * width + x)];
}

bool TileLayer::HasTile(int x, int y) const { return TileAt(x, y) != 0; }

Vec3 TileLayer::CellToWorld(int x, int y) const {
    Vec3 o = gameObject()->Position();
    // Centres lie on whole coordinates, so the corner is half a cell lower and further left.
    return {o.x + x - 0.5f, o.y + y - 0.5f, o.z};
}
