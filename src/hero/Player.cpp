// The hero's behaviour: taps, paths, walking, the hurt flash.
#include "hero/Player.h"

#include <utility>

#include "core/AudManager.h"
#include "core/NormalAudManager.h"
#include "core/PoolManager.h"
#include "core/ResManager.h"
#include "core/TipManager.h"
#include "floors/AStar.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "hero/CheckEnemy.h"
#include "hero/CheckManager.h"
#include "hero/KeyDoor.h"
#include "hero/WalkMath.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Registry.h"
#include "platform/Saturating.h"
#include "platform/SpriteRenderer.h"
#include "platform/UiInput.h"
#include "platform/World.h"

// Turns taps and step keys into a walk over grid cells. TapCell drops the old walk, searches a new
// path and lays its markers; a frame later NullDealWith arms the check at an enemy-type end cell,
// whose contact calls StopMove. Update moves the hero along `path` in between. `path` and
// `runTipList` run in parallel, so Move takes the front off both when a cell is reached.
REGISTER_BEHAVIOUR(Player);

namespace {
// Arrow keys and WASD step to the neighbouring cell.
struct KeyStep {
    const char* key;
    int dx, dy;
};
// Y grows upward. The first entry found pressed wins, so the table's order decides when two keys
// go down in one frame.
constexpr KeyStep kKeySteps[] = {{"Up", 0, 1},    {"W", 0, 1},  {"Down", 0, -1}, {"S", 0, -1},
                                 {"Left", -1, 0}, {"A", -1, 0}, {"Right", 1, 0}, {"D", 1, 0}};
}  // namespace

void Player::VisitFields(FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("hp", hp);
    v.Field("attack", attack);
    v.Field("armor", armor);
    v.Field("runTip", runTip);
    v.Field("drogenFollow", drogenFollow);
}

SpriteRenderer* Player::AniSprite() const {
    GameObject* a = gameObject()->Find("Ani");
    return a ? a->GetComponent<SpriteRenderer>() : nullptr;
}

void Player::Awake() {
    if (GameObject* a = gameObject()->Find("Ani")) ani = a->GetComponent<Animator>();
    // Remembered here so that Flash has a material to put back.
    if (SpriteRenderer* s = AniSprite()) oriMat = s->material.asset;
    whiteMat = ResManager::LoadObj<Material>("Material/HurtMat");
}

void Player::Update(float dt) {
    // Input comes first so that a new path is walked in the same frame, and the animation last so
    // that it sees a path Move has just used up.
    ClickPath();
    Move(dt);
    SetAni();
}

// Between two cells the hero counts as standing on the nearer one: x 2.6 gives 3. New searches
// start from there.
int Player::CellX() const { return RoundHalfEven(gameObject()->Position().x); }
int Player::CellY() const { return RoundHalfEven(gameObject()->Position().y); }

void Player::ClickPath() {
    GameManager* gm = GameManager::Instance();
    // This blocks new input alone; a walk already under way goes on in Move.
    if (gm->isBattle || !gm->canSceneClick) return;
    Input& in = world().input();
    // A release over an interface control belongs to that control, not to the map.
    if (in.MapRelease()) {
        Camera* cam = Camera::Main();
        if (!cam) return;
        Vec3 w = cam->ScreenToWorld(in.pointer);
        TapCell(RoundHalfEven(w.x), RoundHalfEven(w.y));
        return;
    }
    for (const KeyStep& k : kKeySteps)
        if (in.KeyPressed(k.key)) {
            int x = CellX() + k.dx, y = CellY() + k.dy;
            // A key is a tap on that cell: where an interface cover (a dialogue) would take the
            // tap, it takes the key too.
            if (Camera* cam = Camera::Main(); cam && UiInput::HitTest(world(), cam->WorldToScreen({float(x), float(y), 0}))) return;
            TapCell(x, y);
            return;
        }
}

void Player::TapCell(int x, int y) {
    Vec3 cell{static_cast<float>(x), static_cast<float>(y), 0};
    // Another tap on the same target leaves the walk under way as it is instead of restarting it.
    if (cell == currEndPos) return;
    currEndPos = cell;
    // Done before the new search, so that a check armed by an earlier tap cannot fire during this
    // walk.
    CheckManager::Instance()->HideAllCheck();
    // Without the snap, a change of target in mid-step does not make the hero jump.
    StopMove(false);
    std::optional<std::vector<AStarNode*>> found = AStar::Instance()->SeekPath(CellX(), CellY(), x, y);
    if (found) {
        path.emplace();
        path->reserve(found->size());
        // Nodes are copied by value, so later changes to the grid's nodes do not reach the walk.
        for (AStarNode* n : *found) path->push_back(*n);
    } else {
        // No value means that no route was found and brings up the notice below. StopMove instead
        // leaves an empty list, which means a walk that ended.
        path.reset();
    }
    CreateRunTip();
    StartRoutine(NullDealWith());
    if (!path) TipManager::Instance()->CreateInfo(UnreachableDoorAt(x, y) ? "有钥匙，但<color=red> 走不到 </color>这扇门"
                                                                           : "此处<color=red> 无法通行 </color>");
}

bool Player::UnreachableDoorAt(int x, int y) const {
    SceneDataSetting* floor = SceneManager::CurrentData();
    GameObject* doors = floor ? floor->keyDoorParent.get() : nullptr;
    if (!doors) return false;
    const MainData& d = GameManager::Instance()->data;
    for (size_t i = 0; i < doors->ChildCount(); ++i) {
        GameObject* o = doors->Child(i);
        auto* door = o->GetComponent<KeyDoor>();
        Vec3 p = o->Position();
        if (!door || !o->activeSelf() || !door->isNormal || RoundHalfEven(p.x) != x || RoundHalfEven(p.y) != y) continue;
        // The first shown normal door on the cell decides. A red door with redKey at 2 gives true;
        // an unknown colour counts as 0 keys and gives false.
        const int32_t held = door->color == "红" ? d.redKey : door->color == "蓝" ? d.blueKey : door->color == "黄" ? d.yellowKey : 0;
        return held > 0;
    }
    return false;
}

Routine Player::NullDealWith() {
    // The path can be stopped or used up during this wait, hence the test that follows.
    co_await NextFrame{};
    if (HasPath()) {
        const AStarNode& last = path->back();
        if (last.type == AStarType::Enemy) {
            Vec3 cell{static_cast<float>(last.gridPos.x), static_cast<float>(last.gridPos.y), 0};
            if (CheckEnemy* check = CheckManager::Instance()->Nearest(cell, WalkMath::kArmDistance)) check->Arm();
            // The target is next to the hero: he stays, and an armed check is already touching.
            // With nothing armed the marker must not linger as if something were to happen.
            if (path->size() == 1) StopMove(false);
        }
        AudManager::Instance()->PlayAud(NormalAudManager::Instance()->uiClickClip.asset, 1);
    }
    co_await NextFrame{};
}

void Player::Move(float dt) {
    // An enemy-type cell is not entered: the hero halts before it, and the cell stays at the front
    // of the path until StopMove or a new tap clears it.
    if (!HasPath() || path->front().type == AStarType::Enemy) return;
    const Vec3i& c = path->front().gridPos;
    Vec3 target{static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
    // Any maxSpeed above 0 doubles the pace, so a speed of 4 becomes 8.
    float step = speed * (GameManager::Instance()->data.maxSpeed > 0 ? 2.0f : 1.0f);
    WalkMath::Step s = WalkMath::Advance(gameObject()->Position(), target, step, dt);
    gameObject()->SetPosition(s.position);
    if (s.reached) {
        // `c` refers into the element erased here, so the code after this must use the copy in
        // `target`.
        path->erase(path->begin());
        if (!runTipList.empty()) {
            if (GameObject* tip = runTipList.front().get()) tip->SetActive(false);
            runTipList.erase(runTipList.begin());
        }
    }
    SetDir(target);
}

void Player::StopMove(bool isForcePos) {
    if (path) path->clear();
    ClearAllRunTip();
    // From (3.4, 1) he lands on (3, 1), with z set to 0.
    if (isForcePos) gameObject()->SetPosition({static_cast<float>(CellX()), static_cast<float>(CellY()), 0});
}

void Player::CreateRunTip() {
    if (!path) return;
    for (const AStarNode& n : *path) {
        GameObject* tip = PoolManager::Instance()->GetPool(runTip.asset);
        // A failed marker ends the laying but not the walk; Move tests the marker list separately
        // from the path.
        if (!tip) return;
        tip->SetPosition({static_cast<float>(n.gridPos.x), static_cast<float>(n.gridPos.y), static_cast<float>(n.gridPos.z)});
        runTipList.emplace_back(tip);
    }
}

void Player::ClearAllRunTip() {
    for (const WeakRef<GameObject>& t : runTipList)
        if (GameObject* tip = t.get()) tip->SetActive(false);
    // The markers are switched off above and not destroyed, as they come from the pool; here just
    // the references go.
    runTipList.clear();
}

void Player::SetAni() {
    Animator* a = ani.get();
    if (!a) return;
    a->SetBool("Run", HasPath());
    if (GameManager::Instance()->data.hasFly) a->SetTrigger("Fly");
}

void Player::SetDir(Vec3 pos) {
    // Turning the child leaves the hero object's own scale alone.
    if (GameObject* a = gameObject()->Find("Ani")) a->localScale = {WalkMath::FacingScale(gameObject()->Position(), pos), 1, 1};
}

void Player::ChangeHp(int32_t amount) {
    // Held at the 32-bit limits; the number shown is the change that really happened.
    int32_t change = Saturating::AddTo(hp, amount);
    StartRoutine(Flash());
    GameManager* gm = GameManager::Instance();
    gm->CreateDamageNum(gameObject()->Position(), change);
    // `hp` already holds the new value, which the status bar and the enemy forecasts are refreshed
    // from.
    gm->UpdateBaseUI();
    if (SceneDataSetting* floor = SceneManager::CurrentData()) floor->UpdateAllEnemyInfo();
}

Routine Player::Flash() {
    if (SpriteRenderer* s = AniSprite()) s->material.asset = whiteMat;
    co_await Seconds{0.1f};
    // The sprite is looked up again because it may have gone during the wait. Overlapping flashes
    // still end on the material saved in Awake, since the white one is never saved as the
    // original.
    if (SpriteRenderer* s = AniSprite()) s->material.asset = oriMat;
}
