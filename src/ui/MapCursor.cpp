// The hover highlight on the map.
#include "ui/MapCursor.h"

#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/UiInput.h"
#include "platform/World.h"

// Keeps the outline in step with the pointer. Wanted works out the cell from input and game state,
// Shown reads back the cell from the outline itself, and Update moves or hides the mark to match.
// WakeAfter compares the two, so no separate copy of the last cell is kept.
REGISTER_BEHAVIOUR(MapCursor);

void MapCursor::VisitFields(FieldVisitor& v) { v.Field("mark", mark); }

std::optional<MapCursor::Cell> MapCursor::CellUnder(const Camera& cam, Vec2 p) {
    const RectF& vp = cam.viewport;
    // The right and far edges are excluded: with x 0 and w 100, 99.5 is inside and 100 is not.
    if (!(p.x >= vp.x && p.x < vp.x + vp.w && p.y >= vp.y && p.y < vp.y + vp.h)) return std::nullopt;
    Vec3 w = cam.ScreenToWorld(p);
    return Cell{RoundHalfEven(w.x), RoundHalfEven(w.y)};
}

std::optional<MapCursor::Cell> MapCursor::Wanted() const {
    const Input& in = world().input();
    if (!in.hovering || !GameManager::Exists()) return std::nullopt;
    GameManager* gm = GameManager::Instance();
    if (!gm->currLv || !SceneManager::CurrentData() || !gm->canSceneClick || gm->isBattle) return std::nullopt;
    Camera* cam = Camera::Main();
    // The main camera may belong to another world; its coordinates would mean nothing here.
    if (!cam || &cam->gameObject()->world() != &world() || !cam->IsActiveAndEnabled()) return std::nullopt;
    std::optional<Cell> cell = CellUnder(*cam, in.pointer);
    // Over an interface control a tap goes to the control, not to the map.
    if (cell && UiInput::HitTest(world(), in.pointer)) return std::nullopt;
    return cell;
}

std::optional<MapCursor::Cell> MapCursor::Shown() const {
    GameObject* m = mark.get();
    if (!m || !m->activeSelf()) return std::nullopt;
    Vec3 p = m->Position();
    return Cell{RoundHalfEven(p.x), RoundHalfEven(p.y)};
}

void MapCursor::Update(float) {
    GameObject* m = mark.get();
    if (!m) return;
    std::optional<Cell> want = Wanted();
    if (want) m->SetPosition({static_cast<float>((*want)[0]), static_cast<float>((*want)[1]), 0});
    // Switches the object only on a change, after the move, so it appears on the right cell.
    if (m->activeSelf() != want.has_value()) m->SetActive(want.has_value());
}

double MapCursor::WakeAfter() const { return mark.get() && Wanted() != Shown() ? 0 : kNever; }
