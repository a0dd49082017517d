// The audio service.
#include "core/AudManager.h"

#include "flow/GameManager.h"
#include "platform/Registry.h"

REGISTER_BEHAVIOUR(AudManager);

void AudManager::PlayAud(const std::shared_ptr<AudioClip>& clip, float volum) {
    if (!GameManager::Instance()->gameData.openAud || !clip) return;
    aud().PlayEffect(clip, volum);
}

void AudManager::PlayBgm(const std::shared_ptr<AudioClip>& clip, float volum) {
    GameData& g = GameManager::Instance()->gameData;
    if (!g.openBgm || !clip) return;
    bgm().SetMusicVolume(volum);
    bgm().SetMusicLoop(true);
    bgm().PlayMusic(clip);
    g.oriBgmVolum = volum;
}

void AudManager::CloseBgm() {
    bgm().SetMusicVolume(0);
    GameManager::Instance()->gameData.openBgm = false;
}

void AudManager::OpenBgm() {
    GameData& g = GameManager::Instance()->gameData;
    bgm().SetMusicVolume(g.oriBgmVolum);
    g.openBgm = true;
}

void AudManager::Start() { StartRoutine(StartUp()); }

Routine AudManager::StartUp() {
    co_await NextFrame{};
    if (!GameManager::Instance()->gameData.openBgm) CloseBgm();
}
