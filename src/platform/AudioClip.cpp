// Sound clips: samples made from the authored description on first use.
#include "platform/AudioClip.h"

#include "platform/Log.h"
#include "platform/Synth.h"

AudioClip::~AudioClip() {
    if (backendData && freeBackendData) freeBackendData(backendData);
}

const std::vector<uint8_t>& AudioClip::Wav() const {
    if (!made_) {
        made_ = true;
        constexpr int kRate = 22050;  // plenty for chip-style music, and half the synthesis work
        std::vector<int16_t> pcm;
        std::string error;
        if (SynthesizeClip(source_, kRate, pcm, error)) wav_ = MakeWav(pcm, kRate);
        else Log::Write("sound " + name_ + ": " + error);
    }
    return wav_;
}
