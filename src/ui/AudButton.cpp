// Music and sound-effect switches.
#include "ui/AudButton.h"

#include "core/AudManager.h"
#include "core/FloorBgm.h"
#include "core/TipManager.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"

REGISTER_BEHAVIOUR(AudButton);

void AudButton::VisitFields(FieldVisitor& v) {
    v.Field("isBgm", isBgm);
    v.Field("buttonGreen", buttonGreen);
    v.Field("buttonRed", buttonRed);
}

void AudButton::ShowOn(bool on) {
    if (GameObject* g = buttonGreen.get()) g->SetActive(on);
    if (GameObject* r = buttonRed.get()) r->SetActive(!on);
}

void AudButton::Init() {
    const GameData& g = GameManager::Instance()->gameData;
    ShowOn(isBgm ? g.openBgm : g.openAud);
    if (GameObject* green = buttonGreen.get())
        if (auto* b = green->GetComponent<Button>()) b->AddListener([this] { isBgm ? CloseBgm() : CloseAud(); });
    if (GameObject* red = buttonRed.get())
        if (auto* b = red->GetComponent<Button>()) b->AddListener([this] { isBgm ? OpenBgm() : OpenAud(); });
}

void AudButton::OpenBgm() {
    AudManager::Instance()->OpenBgm();
    GameManager::Instance()->gameData.openBgm = true;
    // While the music was off no tune was started, so the channel may hold another floor's tune,
    // or none at all when the game was entered with the music off: on a floor, start its own.
    if (SceneManager::Exists()) FloorBgm::Play(GameManager::Instance()->data.quitLv);
    ShowOn(true);
    TipManager::Instance()->CreateInfo("打开了<color=#5AFF00> Bgm </color>");
}

void AudButton::CloseBgm() {
    AudManager::Instance()->CloseBgm();
    GameManager::Instance()->gameData.openBgm = false;
    ShowOn(false);
    TipManager::Instance()->CreateInfo("关闭了<color=red> Bgm </color>");
}

void AudButton::OpenAud() {
    GameManager::Instance()->gameData.openAud = true;
    ShowOn(true);
    TipManager::Instance()->CreateInfo("打开了<color=#5AFF00> 音效 </color>");
}

void AudButton::CloseAud() {
    GameManager::Instance()->gameData.openAud = false;
    ShowOn(false);
    TipManager::Instance()->CreateInfo("关闭了<color=red> 音效 </color>");
}
