// The audio output: one music channel (one clip, looping, with a volume) and overlapping one-shot
// effects. SDL_mixer plays them; when no audio device opens, a silent backend keeps the same
// state so that the game, scripted runs and tests behave the same.
#pragma once
#include <memory>
#include <string>
#include <vector>

class AudioClip;

class AudioOut {
public:
    virtual ~AudioOut() = default;
    // The process-wide output (silent until Open succeeds).
    static AudioOut& Instance();
    // Tries SDL_mixer; keeps the silent backend and returns false (with the reason) if it fails.
    static bool OpenDevice(std::string& error);
    static void UseSilent();
    static void Close();

    // Music: put `clip` on the channel and play it from the start.
    virtual void PlayMusic(const std::shared_ptr<AudioClip>& clip) = 0;
    virtual void SetMusicVolume(float volume) = 0;  // 0..1
    virtual void SetMusicLoop(bool loop) = 0;
    virtual void PlayEffect(const std::shared_ptr<AudioClip>& clip, float volume) = 0;
    // A tune asked for during a frame starts here, once the frame is on screen: making its
    // samples never holds a picture back. The window calls it after every frame.
    virtual void StartPending() {}

    const std::shared_ptr<AudioClip>& MusicClip() const { return music_; }
    float MusicVolume() const { return musicVolume_; }
    bool MusicLoop() const { return loop_; }
    bool MusicPlaying() const { return music_ != nullptr; }
    // Names of the effects started since the last call, oldest first.
    std::vector<std::string> TakeEffectsPlayed();
    bool IsSilent() const { return silent_; }

protected:
    std::shared_ptr<AudioClip> music_;
    float musicVolume_ = 1;
    bool loop_ = false;
    bool silent_ = true;
    std::vector<std::string> played_;
};
