// Sound clips: samples made from the authored description on first use, or taken from the
// store of clips made by earlier runs.
#include "platform/AudioClip.h"

#include <cstdio>
#include <cstring>

#include "platform/Log.h"
#include "platform/Synth.h"

namespace {
constexpr int kRate = 22050;  // plenty for chip-style music, and half the synthesis work
ClipStore* g_store = nullptr;

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// A stored file is used only when it is the kind of WAV MakeWav writes, whole.
bool PlausibleWav(const std::vector<uint8_t>& w) {
    if (w.size() < 44 || std::memcmp(w.data(), "RIFF", 4) != 0 || std::memcmp(w.data() + 8, "WAVE", 4) != 0) return false;
    if (Le32(w.data() + 4) != w.size() - 8 || std::memcmp(w.data() + 36, "data", 4) != 0) return false;
    return Le32(w.data() + 40) == w.size() - 44 && Le32(w.data() + 24) == kRate;
}
}  // namespace

void AudioClip::SetStore(ClipStore* store) { g_store = store; }

std::string AudioClip::StoreKey() const {
    std::string text = source_.dump() + "|" + std::to_string(kRate) + "|" + std::to_string(kSynthVersion);
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    char key[32];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(h));
    return key;
}

AudioClip::~AudioClip() {
    if (backendData && freeBackendData) freeBackendData(backendData);
}

void AudioClip::ReleaseWav() const {
    std::vector<uint8_t>().swap(wav_);
    made_ = false;
}

const std::vector<uint8_t>& AudioClip::Wav() const {
    if (!made_) {
        made_ = true;
        std::string key = g_store ? StoreKey() : std::string();
        if (g_store && g_store->Load(key, wav_) && PlausibleWav(wav_)) return wav_;
        wav_.clear();
        std::vector<int16_t> pcm;
        std::string error;
        if (SynthesizeClip(source_, kRate, pcm, error)) {
            wav_ = MakeWav(pcm, kRate);
            if (g_store) g_store->Save(key, wav_);
        } else {
            Log::Write("sound " + name_ + ": " + error);
        }
    }
    return wav_;
}
