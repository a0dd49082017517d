// Audio backends: SDL_mixer, and a silent one with the same observable state.
#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/Resources.h"

namespace {

// Turns requests for music and effects into SDL_mixer calls, or just remembers them when no device
// is open. One backend at a time sits behind Current and is swapped whole by OpenDevice, UseSilent
// and Close. With the mixer, PlayMusic only stops the old tune and marks the new one pending;
// StartPending later builds its chunk and plays it, while effects start at once. Chunks are cached
// on the clips themselves.
constexpr int kMusicChannel = 0;
constexpr int kChannels = 16;

class SilentOut final : public AudioOut {
public:
    void PlayMusic(const std::shared_ptr<AudioClip>& clip) override { music_ = clip; }
    void SetMusicVolume(float v) override { musicVolume_ = v; }
    void SetMusicLoop(bool l) override { loop_ = l; }
    void PlayEffect(const std::shared_ptr<AudioClip>& clip, float) override {
        // Names past 256 are dropped until TakeEffectsPlayed empties the list, so it stays bounded
        // when nobody collects them.
        if (clip && played_.size() < 256) played_.push_back(clip->name());
    }
};

// Volumes are clamped to 0..1 first, then rounded to the mixer's 0 to 128 scale: 0.7 gives 89.6 +
// 0.5, cut to 90.
int ToMix(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

class MixerOut final : public AudioOut {
public:
    MixerOut() { silent_ = false; }
    ~MixerOut() override {
        Mix_HaltChannel(-1);
        // Chunks must go before the device closes.
        for (auto& w : touched_)
            if (auto c = w.lock(); c && c->backendData) {
                Mix_FreeChunk(static_cast<Mix_Chunk*>(c->backendData));
                // Clearing both fields keeps the clip's destructor from freeing the chunk again,
                // and lets a later mixer build a new one.
                c->backendData = nullptr;
                c->freeBackendData = nullptr;
            }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void PlayMusic(const std::shared_ptr<AudioClip>& clip) override {
        music_ = clip;
        Mix_HaltChannel(kMusicChannel);
        pending_ = clip != nullptr;
    }
    void StartPending() override {
        if (!pending_) return;
        pending_ = false;
        if (Mix_Chunk* c = Chunk(music_)) {
            Mix_Volume(kMusicChannel, ToMix(musicVolume_));
            Mix_PlayChannel(kMusicChannel, c, loop_ ? -1 : 0);
        }
    }
    void SetMusicVolume(float v) override {
        musicVolume_ = v;
        Mix_Volume(kMusicChannel, ToMix(v));
    }
    void SetMusicLoop(bool l) override {
        if (l == loop_) return;
        loop_ = l;
        // The mixer fixes looping when a chunk starts; restart only if it is already playing.
        if (music_ && !pending_ && Mix_Playing(kMusicChannel)) PlayMusic(music_);
    }
    void PlayEffect(const std::shared_ptr<AudioClip>& clip, float volume) override {
        if (clip && played_.size() < 256) played_.push_back(clip->name());
        Mix_Chunk* c = Chunk(clip);
        if (!c) return;
        // Channel 0 belongs to music, so effects look for a free one from 1 to 15; when all are
        // busy the effect is not heard, though its name was recorded.
        for (int ch = 1; ch < kChannels; ++ch)
            if (!Mix_Playing(ch)) {
                Mix_Volume(ch, ToMix(volume));
                Mix_PlayChannel(ch, c, 0);
                return;
            }
    }

private:
    Mix_Chunk* Chunk(const std::shared_ptr<AudioClip>& clip) {
        if (!clip) return nullptr;
        if (!clip->backendData) {
            const std::vector<uint8_t>& wav = clip->Wav();
            if (wav.empty()) return nullptr;
            Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
            if (!c) return nullptr;
            clip->backendData = c;
            clip->freeBackendData = [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); };
            clip->ReleaseWav();  // the chunk holds its own copy of the samples
            // Held weakly: a clip that dies earlier frees its own chunk through freeBackendData,
            // and the destructor then skips it.
            touched_.push_back(clip);
        }
        return static_cast<Mix_Chunk*>(clip->backendData);
    }
    std::vector<std::weak_ptr<AudioClip>> touched_;
    bool pending_ = false;  // music_ is to start at the next StartPending
};

std::unique_ptr<AudioOut>& Current() {
    static std::unique_ptr<AudioOut> out = std::make_unique<SilentOut>();
    return out;
}

}  // namespace

AudioOut& AudioOut::Instance() { return *Current(); }

bool AudioOut::OpenDevice(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        // Balances the init above, so a failed open does not leave the audio subsystem held.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);
    Current() = std::make_unique<MixerOut>();
    return true;
}

void AudioOut::UseSilent() { Current() = std::make_unique<SilentOut>(); }
// Replacing a mixer backend runs its destructor, which closes the device; references taken from
// Instance before this are then invalid.
void AudioOut::Close() { Current() = std::make_unique<SilentOut>(); }

std::vector<std::string> AudioOut::TakeEffectsPlayed() {
    std::vector<std::string> out;
    out.swap(played_);
    return out;
}
