// The floor's tune.
#include "core/FloorBgm.h"

#include "core/AudManager.h"
#include "core/NormalAudManager.h"

// Maps a floor number to a tune and plays that tune's clip through the audio service. The
// tenth-floor test comes before the block test, so floor 20 gives Boss, while 19 gives Lower and
// 21 gives Middle.
FloorBgm::Tune FloorBgm::TuneOf(int floor) {
    if (floor < 1 || floor > 60) return Tune::Lower;
    if (floor % 10 == 0) return Tune::Boss;
    return floor <= 20 ? Tune::Lower : Tune::Middle;
}

void FloorBgm::Play(int floor) {
    // Exists() is asked first because Instance() would create a missing service on the spot.
    if (!NormalAudManager::Exists() || !AudManager::Exists()) return;
    NormalAudManager* n = NormalAudManager::Instance();
    const ClipRef* ref = &n->sceneBgm;
    switch (TuneOf(floor)) {
        case Tune::Lower: break;
        case Tune::Middle: ref = &n->sceneBgm2; break;
        case Tune::Boss: ref = &n->bossBgm; break;
    }
    // A scene without the newer tunes keeps the lower tower's tune everywhere.
    const auto& clip = ref->asset ? ref->asset : n->sceneBgm.asset;
    if (!clip) return;
    AudManager* a = AudManager::Instance();
    if (a->bgm().MusicClip() == clip) return;
    a->PlayBgm(clip, 0.12f);
}
