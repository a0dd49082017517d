// The audio service: looping music and overlapping effects, obeying the stored music and
// sound-effect switches, which the game binds at start-up.
#pragma once
#include <functional>
#include <memory>

#include "core/SingletonManager.h"
#include "platform/Audio.h"
#include "platform/Resources.h"

class AudManager : public SingletonManager<AudManager> {
    TOWER_BEHAVIOUR(AudManager)
public:
    // Where the stored switches live (the game's settings record). A null member, an unbound
    // source or one whose owner is gone falls back to the service's own copy of that switch.
    struct Switches {
        bool* openBgm = nullptr;
        bool* openAud = nullptr;
        float* oriBgmVolum = nullptr;  // the music volume that switching music on restores
    };
    // Asked on every use, so that a replaced or reloaded record is always the one obeyed.
    static void Bind(std::function<Switches()> source);

    // The two channels, both on the process's audio output.
    AudioOut& bgm() const { return AudioOut::Instance(); }
    AudioOut& aud() const { return AudioOut::Instance(); }

    void PlayAud(const std::shared_ptr<AudioClip>& clip, float volum);
    void PlayBgm(const std::shared_ptr<AudioClip>& clip, float volum);
    // How many times a tune was (re)started from its beginning.
    int BgmStarts() const { return bgmStarts_; }
    void OpenBgm();
    void CloseBgm();
    // Starts the start-up routine: one frame later, apply the stored music switch.
    void Start() override;

private:
    struct Live {
        bool& openBgm;
        bool& openAud;
        float& oriBgmVolum;
    };
    Live Current();
    Routine StartUp();
    // Used for every switch the bound source does not provide.
    bool ownOpenBgm_ = true, ownOpenAud_ = true;
    float ownOriBgmVolum_ = 0.2f;
    int bgmStarts_ = 0;
};
