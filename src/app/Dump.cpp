// The state dump of scripted runs.
#include "app/Dump.h"

#include <cmath>

#include "core/PanelManager.h"
#include "core/TipManager.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "platform/Audio.h"
#include "platform/JsonFields.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "save/SaveManager.h"
#include "ui/MapCursor.h"

using nlohmann::ordered_json;

namespace {

ordered_json Notices() {
    ordered_json out = ordered_json::array();
    TipManager* tips = TipManager::Instance();
    GameObject* stack = tips->parent.get();
    if (!stack) return out;
    for (size_t i = 0; i < stack->ChildCount(); ++i) {
        GameObject* e = stack->Child(i);
        if (!e->activeInHierarchy()) continue;
        GameObject* num = e->Find("Num");
        Text* t = num ? num->GetComponent<Text>() : nullptr;
        out.push_back(t ? t->text : "");
    }
    return out;
}

ordered_json Dialog() {
    // The dialogue panel shows its speaker at "Name" and the current line at "Text".
    BasePanel* say = PanelManager::Get("SayPanel");
    if (!say || !say->item) return nullptr;
    auto text = [&](const char* p) -> std::string {
        GameObject* o = say->item->Find(p);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "";
    };
    return ordered_json{{"name", text("Name")}, {"text", text("Text")}};
}

}  // namespace

ordered_json DumpState(World& world) {
    GameManager* gm = GameManager::Instance();
    ordered_json d;
    d["frame"] = world.frameCount();
    d["time"] = std::round(world.time() * 1000.0) / 1000.0;
    d["panels"] = PanelManager::OpenNames();
    d["notices"] = Notices();
    d["dialog"] = Dialog();
    ordered_json hero = nullptr;
    if (Player* p = gm->player.get()) {
        Vec3 pos = p->gameObject()->Position();
        hero = {{"active", p->gameObject()->activeInHierarchy()},
                {"x", std::round(double(pos.x) * 1000.0) / 1000.0},
                {"y", std::round(double(pos.y) * 1000.0) / 1000.0},
                {"cell", {RoundHalfEven(pos.x), RoundHalfEven(pos.y)}},
                {"hp", p->hp},
                {"attack", p->attack},
                {"armor", p->armor}};
    }
    d["hero"] = hero;
    ordered_json floor = nullptr;
    if (SceneDataSetting* s = gm->currLv ? SceneManager::CurrentData() : nullptr) floor = s->roomId;
    d["floor"] = floor;
    d["canSceneClick"] = gm->canSceneClick;
    d["sceneClickNum"] = gm->sceneClickNum;
    d["isBattle"] = gm->isBattle;
    ordered_json cursor = nullptr;
    if (MapCursor* mc = world.FindObjectOfType<MapCursor>())
        if (auto cell = mc->Shown()) cursor = {(*cell)[0], (*cell)[1]};
    d["cursor"] = cursor;
    d["dataNum"] = SaveManager::Instance()->dataNum;
    d["data"] = ToJson(gm->data);
    d["gameData"] = ToJson(gm->gameData);
    AudioOut& out = AudioOut::Instance();
    d["music"] = {{"clip", out.MusicClip() ? ordered_json(out.MusicClip()->name()) : ordered_json(nullptr)},
                  {"volume", std::round(double(out.MusicVolume()) * 1000.0) / 1000.0},
                  {"on", out.MusicPlaying()}};
    d["sounds"] = out.TakeEffectsPlayed();
    d["log"] = Log::TakeCaptured();
    return d;
}
