// The audio service: looping music and overlapping effects, obeying the stored music and
// sound-effect switches.
#pragma once
#include <memory>

#include "core/SingletonManager.h"
#include "platform/Audio.h"
#include "platform/Resources.h"

class AudManager : public SingletonManager<AudManager> {
    TOWER_BEHAVIOUR(AudManager)
public:
    // The two channels, both on the process's audio output.
    AudioOut& bgm() const { return AudioOut::Instance(); }
    AudioOut& aud() const { return AudioOut::Instance(); }

    void PlayAud(const std::shared_ptr<AudioClip>& clip, float volum);
    void PlayBgm(const std::shared_ptr<AudioClip>& clip, float volum);
    void OpenBgm();
    void CloseBgm();
    // Starts the start-up routine: one frame later, apply the stored music switch.
    void Start() override;

private:
    Routine StartUp();
};
