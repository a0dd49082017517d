// The audio service.
#include "core/AudManager.h"

#include "platform/Registry.h"

// Plays music and effects through one audio output, with each method first asking Current for the
// switches in force. These come back as references, so a write through them lands in the bound
// settings record, or in the service's own copy.
REGISTER_BEHAVIOUR(AudManager);

namespace {
// A function-local static is built on first use, so Bind works before any AudManager exists.
std::function<AudManager::Switches()>& Source() {
    static std::function<AudManager::Switches()> source;
    return source;
}
}  // namespace

void AudManager::Bind(std::function<Switches()> source) { Source() = std::move(source); }

AudManager::Live AudManager::Current() {
    Switches s = Source() ? Source()() : Switches{};
    return {s.openBgm ? *s.openBgm : ownOpenBgm_, s.openAud ? *s.openAud : ownOpenAud_, s.oriBgmVolum ? *s.oriBgmVolum : ownOriBgmVolum_};
}

void AudManager::PlayAud(const std::shared_ptr<AudioClip>& clip, float volum) {
    if (!Current().openAud || !clip) return;
    aud().PlayEffect(clip, volum);
}

void AudManager::PlayBgm(const std::shared_ptr<AudioClip>& clip, float volum) {
    Live g = Current();
    // A refused tune is not remembered, and its volume is not stored either.
    if (!g.openBgm || !clip) return;
    bgm().SetMusicVolume(volum);
    bgm().SetMusicLoop(true);
    bgm().PlayMusic(clip);
    ++bgmStarts_;
    g.oriBgmVolum = volum;
}

// Mutes the music without stopping it, so OpenBgm only has to restore the stored volume.
void AudManager::CloseBgm() {
    bgm().SetMusicVolume(0);
    Current().openBgm = false;
}

void AudManager::OpenBgm() {
    Live g = Current();
    bgm().SetMusicVolume(g.oriBgmVolum);
    g.openBgm = true;
}

void AudManager::Start() { StartRoutine(StartUp()); }

Routine AudManager::StartUp() {
    co_await NextFrame{};
    if (!Current().openBgm) CloseBgm();
}
