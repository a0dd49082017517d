// Floor set-up.
#include "floors/SceneManager.h"

#include "core/EventManager.h"
#include "core/FloorBgm.h"
#include "floors/AStar.h"
#include "floors/IEnemyState.h"
#include "floors/ObstacleManager.h"
#include "flow/GameManager.h"
#include "platform/Math.h"
#include "platform/Registry.h"

REGISTER_BEHAVIOUR(SceneManager);

void SceneManager::VisitFields(FieldVisitor& v) {
    SingletonManager::VisitFields(v);
    v.Field("upDoor", upDoor);
    v.Field("downDoor", downDoor);
}

void SceneManager::Awake() {
    SingletonManager::Awake();
    data = gameObject()->GetComponent<SceneDataSetting>();
}

void SceneManager::Update(float) { GameManager::Instance()->CalculatePlayerTimer(); }

void SceneManager::Init() {
    GameManager* gm = GameManager::Instance();
    MainData& d = gm->data;
    int roomId = data ? data->roomId : 1;

    // 1. The hero stands at the arrival staircase's spot, or where a take-back puts him.
    GameObject* door = (gm->isUp ? downDoor : upDoor).get();
    if (Player* p = gm->player.get()) {
        if (gm->arrivalSpot)
            p->gameObject()->SetPosition(*gm->arrivalSpot);
        else if (door)
            if (GameObject* spot = door->Find("downPos")) p->gameObject()->SetPosition(spot->Position());
        p->gameObject()->SetActive(true);
    }
    gm->arrivalSpot.reset();
    // 2-4. Reached, announced, and the floor to come back to.
    if (roomId >= 1 && static_cast<size_t>(roomId) <= d.unlockLv.size()) d.unlockLv[roomId - 1] = true;
    auto lv = std::make_unique<GameLvInfoMsg>();
    lv->id = roomId;
    EventManager::AddMsg(std::move(lv));
    d.quitLv = roomId;
    // The floor block's tune (or the boss tune); unchanged within a block.
    FloorBgm::Play(roomId);
    // 5-6. The treasure room's line, and the companion's greeting of a new game.
    if (roomId == 61) GameManager::OpenSay("龙宝", {"1|这里是密藏空间，允许你选择一个藏品，选择完成后离开，藏品用途可先查看右边道具信息"});
    if (d.isNew) {
        d.isNew = false;
        GameManager::OpenSay("龙宝",
                             {"1|嘿！终于来人了", "1|这里这里，勇者大人", "1|我对这里很熟悉，救救我，我真的要憋死了", "1|上面有钥匙"});
    }
    // 7. The enemy overlays follow the stored switch.
    EventManager::AddMsg(std::make_unique<ShowInfoOpenMsg>());
    // 8. The floor's objects on the grid, now that the tile grid is built and the state restored.
    // (A floor without a grid service has no grid to mark.)
    if (ObstacleManager::Exists()) ObstacleManager::Instance()->SetParent();
    // The companion of a game just loaded or taken back appears beside the hero rather than
    // flying in from where it was left; in the treasure room it never hovers over a treasure.
    if (gm->placeCompanion || roomId == 61) PlaceCompanion();
    gm->placeCompanion = false;
    // 9. Paths pass around a staircase cell unless it is the goal.
    for (const ObjectRef* door : {&upDoor, &downDoor})
        if (GameObject* d = door->get())
            if (GameObject* pos = d->Find("Pos"); pos && pos->ChildCount() > 0) {
                Vec3 p = pos->Child(0)->Position();
                AStar::Instance()->SetWeight(RoundHalfEven(p.x), RoundHalfEven(p.y), 5);
            }
    // 10. Floor 27's up staircase exists only after the princess episode.
    if (roomId == 27) {
        if (GameObject* up = upDoor.get()) up->SetActive(d.overPrincess);
        if (d.isEnterPrincess) {
            d.isEnterPrincess = false;
            GameManager::OpenSay("公主(慌)", {"1|勇者，我在这里! ! !", "1|快来救救我，呜呜呜，我能给你厉害的装备"});
        }
    }
    // 11. One-time hints.
    struct Hint {
        bool MainData::*flag;
        int floor;
        std::vector<std::string> lines;
    };
    static const Hint hints[] = {
        {&MainData::isFirstOpenDoor, 2, {"1|勇者敌人，打开敌人信息，敌人身上出现的数字，就是敌人对你造成的总伤害"}},
        {&MainData::isFirstOpenFalseDoor, 4, {"1|勇者大人，场景中存在某些石块是假的，点击即可打开，不需要消耗任何物品"}},
        {&MainData::isFrogTip, 5, {"1|勇者大人，这些青蛙怪物是打百分比伤害的，最好低血量战斗"}},
        {&MainData::isSkeletonTip, 12, {"1|勇者大人，骷髅头的伤害无视你的防御", "1|但是有一件魔盾，让他们必须正视你的伤害"}},
        {&MainData::isMagicTip, 18, {"1|勇者大人，法师是绝对先手攻击", "1|别害怕，我们只要叠防御就行了"}},
    };
    for (const Hint& h : hints)
        if (d.*h.flag && roomId == h.floor) {
            d.*h.flag = false;
            GameManager::OpenSay("龙宝", h.lines);
        }
}

void SceneManager::PlaceCompanion() {
    GameManager* gm = GameManager::Instance();
    Player* p = gm->player.get();
    GameObject* dragon = p ? p->drogenFollow.get() : nullptr;
    if (!dragon || !dragon->activeSelf()) return;
    const Vec3 at = p->gameObject()->Position();
    const int hx = RoundHalfEven(at.x), hy = RoundHalfEven(at.y);
    auto occupied = [&](int x, int y) {
        SceneDataSetting* d = data.get();
        if (!d) return false;
        for (const ObjectRef* group : {&d->itemParent, &d->speItemParent, &d->stairParent})
            if (GameObject* g = group->get())
                for (size_t i = 0; i < g->ChildCount(); ++i) {
                    GameObject* o = g->Child(i);
                    Vec3 q = o->Position();
                    if (o->activeSelf() && RoundHalfEven(q.x) == x && RoundHalfEven(q.y) == y) return true;
                }
        return false;
    };
    static const int kAround[][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    Vec3 spot = at;
    for (const auto& d : kAround) {
        const int x = hx + d[0], y = hy + d[1];
        AStarNode* n = AStar::Instance()->GetNode(x, y);
        if (!n || n->type != AStarType::Run || occupied(x, y)) continue;
        spot = {static_cast<float>(x), static_cast<float>(y), dragon->Position().z};
        break;
    }
    dragon->SetPosition(spot);
}

void SceneManager::SetAStar(GameObject* trans, AStarType type, int32_t weight) {
    if (!trans) return;
    GameObject* pos = trans->Find("Pos");
    if (!pos) return;
    IEnemyState* enemy = trans->GetComponent<IEnemyState>();
    AStar* a = AStar::Instance();
    for (size_t k = 0; k < pos->ChildCount(); ++k) {
        Vec3 p = pos->Child(k)->Position();
        int x = RoundHalfEven(p.x), y = RoundHalfEven(p.y);
        if (x < 0 || y < 0 || x >= a->mapW || y >= a->mapH) return;
        a->SetType(x, y, type);
        a->SetWeight(x, y, weight);
        if (enemy && enemy->IsBossFly() && (k == 0 || k == 2)) a->SetType(x, y, AStarType::Fly);
    }
}
