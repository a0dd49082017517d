// The software synthesiser: reads a clip source (format in Synth.h), renders every note and
// effect layer as an independent voice, mixes them and soft-clips the result to 16-bit PCM.
#include "platform/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <string_view>

#include "platform/SynthScore.h"

using nlohmann::json;
using namespace synth;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Smooths the steps of the square, saw and pulse waves so that high notes do not alias harshly.
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

inline uint32_t NextLcg(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state;
}

inline double LcgUnit(uint32_t& state) {  // -1 .. 1
    return static_cast<double>(NextLcg(state) >> 8) / 8388608.0 - 1.0;
}

// A table sine: std::sin per sample would dominate the cost of a long music clip.
class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable() {
        for (int i = 0; i <= kSize; ++i) table_[i] = std::sin(kTwoPi * i / kSize);
    }
    double operator()(double phase) const {  // phase in [0, 1)
        double x = phase * kSize;
        int i = static_cast<int>(x);
        double f = x - i;
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

private:
    double table_[kSize + 1];
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

// Pitch and vibrato change slowly, so they are worked out once per block of this many samples.
constexpr int kControlBlock = 32;

// Adds one voice into a mono buffer; in a loop buffer samples past the end wrap to the start.
template <Wave W>
void RenderVoiceAs(const Voice& v, int sampleRate, bool loop, std::vector<float>& buf) {
    const int64_t total = static_cast<int64_t>(buf.size());
    if (total == 0) return;
    const SineTable& sine = Sine();
    const double sr = sampleRate;
    const double attack = std::max(v.attack, 0.001);
    const double release = std::max(v.releaseSec, 0.003);
    auto envelope = [&](double t) {
        if (t < attack) return t / attack;
        t -= attack;
        if (t < v.decay) return 1.0 - (1.0 - v.sustain) * (t / v.decay);
        return v.sustain;
    };
    // The envelope is piecewise linear; walking its pieces keeps the per-sample work to an add.
    struct Piece {
        int64_t end;
        double level, slope;
    };
    std::vector<std::pair<double, double>> points{{0.0, 0.0}};
    for (double corner : {attack, attack + v.decay}) {
        if (corner < v.holdSec) points.emplace_back(corner, envelope(corner));
    }
    points.emplace_back(v.holdSec, envelope(v.holdSec));
    points.emplace_back(v.holdSec + release, 0.0);
    std::vector<Piece> pieces;
    int64_t count = 0;
    for (size_t k = 1; k < points.size(); ++k) {
        int64_t from = std::llround(points[k - 1].first * sr);
        int64_t to = std::llround(points[k].first * sr);
        if (to <= from) continue;
        double l0 = points[k - 1].second, l1 = points[k].second;
        pieces.push_back({to, l0, (l1 - l0) / static_cast<double>(to - from)});
        count = to;
    }
    if (pieces.empty()) return;
    const bool sweep = v.sweepSec > 0 && v.fromHz != v.toHz;
    const double sweepRate = sweep ? std::log(v.toHz / v.fromHz) / v.sweepSec : 0.0;
    const bool vibrato = v.vibrato.depth > 0;
    const double noiseMix = W == Wave::Noise ? 0.0 : v.noiseMix;

    int64_t idx = std::llround(v.startSec * sr);
    if (idx >= total) {
        if (!loop) return;
        idx %= total;
    }
    uint32_t rng = v.seed;
    double held = LcgUnit(rng);
    double phase = 0;
    size_t piece = 0;
    double level = pieces[0].level;
    double dt = 0;
    float* out = buf.data();
    for (int64_t i = 0; i < count;) {
        if (i % kControlBlock == 0) {
            const double t = i / sr;
            double hz = sweep ? v.fromHz * std::exp(sweepRate * std::min(t, v.sweepSec)) : v.fromHz;
            if (vibrato && t > v.vibrato.delay) {
                // The vibrato fades in over 150 ms so that it does not start with a lurch.
                double fade = std::min(1.0, (t - v.vibrato.delay) / 0.15);
                double lfo = std::fmod(v.vibrato.rate * t, 1.0);
                hz *= std::exp2(v.vibrato.depth * fade * sine(lfo) / 12.0);
            }
            dt = std::min(hz / sr, 0.49);
        }
        while (i >= pieces[piece].end) {
            ++piece;
            level = pieces[piece].level;
        }
        // A run shares one pitch and one envelope piece and does not cross the buffer's end.
        const int64_t runEnd = std::min({pieces[piece].end, (i / kControlBlock + 1) * kControlBlock,
                                         i + (total - idx)});
        const double slope = pieces[piece].slope;
        for (int64_t n = i; n < runEnd; ++n) {
            double s;
            if constexpr (W == Wave::Sine) {
                s = sine(phase);
            } else if constexpr (W == Wave::Triangle) {
                s = 4.0 * std::fabs(phase - 0.5) - 1.0;
            } else if constexpr (W == Wave::Saw) {
                s = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
            } else if constexpr (W == Wave::Square || W == Wave::Pulse25) {
                // The low level is set so the wave averages zero: a narrow pulse would otherwise
                // carry a DC offset that eats the mix's headroom.
                constexpr double duty = W == Wave::Square ? 0.5 : 0.25;
                constexpr double low = -duty / (1.0 - duty);
                constexpr double edge = (1.0 - low) / 2.0;
                double fall = phase + (1.0 - duty);
                if (fall >= 1.0) fall -= 1.0;
                s = (phase < duty ? 1.0 : low) + edge * (PolyBlep(phase, dt) - PolyBlep(fall, dt));
            } else {
                s = held;
            }
            if (noiseMix > 0) s = s * (1.0 - noiseMix) + held * noiseMix;
            out[idx++] += static_cast<float>(s * level);
            level += slope;

            // The held noise value changes at each half period, so the pitch sets its colour.
            double next = phase + dt;
            if ((phase < 0.5 && next >= 0.5) || next >= 1.0) held = LcgUnit(rng);
            phase = next >= 1.0 ? next - 1.0 : next;
        }
        i = runEnd;
        if (idx == total) {
            if (!loop) return;
            idx = 0;
        }
    }
}

void RenderVoice(const Voice& v, int sampleRate, bool loop, std::vector<float>& buf) {
    switch (v.wave) {
        case Wave::Square: RenderVoiceAs<Wave::Square>(v, sampleRate, loop, buf); break;
        case Wave::Triangle: RenderVoiceAs<Wave::Triangle>(v, sampleRate, loop, buf); break;
        case Wave::Sine: RenderVoiceAs<Wave::Sine>(v, sampleRate, loop, buf); break;
        case Wave::Saw: RenderVoiceAs<Wave::Saw>(v, sampleRate, loop, buf); break;
        case Wave::Noise: RenderVoiceAs<Wave::Noise>(v, sampleRate, loop, buf); break;
        case Wave::Pulse25: RenderVoiceAs<Wave::Pulse25>(v, sampleRate, loop, buf); break;
    }
}

// One-pole low-pass. A loop starts from the state its end leaves, so the seam has no step; the
// state forgets its past as (1-a)^n, so warming up on the last few time constants is enough.
void LowPass(std::vector<float>& buf, double cutoffHz, int sampleRate, bool loop) {
    if (cutoffHz <= 0 || buf.empty()) return;
    const float a = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoffHz / sampleRate));
    float y = 0;
    if (loop) {
        size_t warm = std::min(buf.size(), static_cast<size_t>(std::ceil(12.0 / a)));
        for (size_t i = buf.size() - warm; i < buf.size(); ++i) y += a * (buf[i] - y);
    }
    for (float& x : buf) {
        y += a * (x - y);
        x = y;
    }
}

// Unity below the knee, then a tanh curve that approaches full scale without ever reaching it.
inline double SoftClip(double x) {
    constexpr double knee = 0.75;
    double m = std::fabs(x);
    if (m <= knee) return x;
    double y = knee + (1.0 - knee) * std::tanh((m - knee) / (1.0 - knee));
    return x < 0 ? -y : y;
}

}  // namespace

bool ClipLoops(const json& clip) {
    if (!clip.is_object()) return false;
    auto it = clip.find("loop");
    return it != clip.end() && it->is_boolean() && it->get<bool>();
}

bool SynthesizeClip(const json& clip, int sampleRate, std::vector<int16_t>& outStereo,
                    std::string& error) {
    outStereo.clear();
    error.clear();
    Reader rd;
    auto fail = [&]() {
        error = rd.error;
        return false;
    };
    if (sampleRate < 8000 || sampleRate > 192000) {
        rd.Fail("sampleRate", "value " + std::to_string(sampleRate) + " is outside 8000..192000");
        return fail();
    }
    if (!clip.is_object()) {
        rd.Fail("clip", "expected a JSON object");
        return fail();
    }
    if (!rd.OnlyKnownFields(clip, "", {"bpm", "volume", "loop", "tracks", "effect"})) return fail();
    double master;
    if (!rd.Number(clip, "", "volume", 0, 2, 0.8, master)) return fail();
    bool loop = false;
    if (auto it = clip.find("loop"); it != clip.end()) {
        if (!it->is_boolean()) {
            rd.Fail("loop", "expected true or false");
            return fail();
        }
        loop = it->get<bool>();
    }

    auto tracksIt = clip.find("tracks");
    auto effectIt = clip.find("effect");
    if (tracksIt == clip.end() && effectIt == clip.end()) {
        rd.Fail("clip", "needs \"tracks\" or \"effect\"");
        return fail();
    }

    std::vector<TrackPlan> plans;
    double loopSec = 0;  // the longest track's length in beats, as seconds
    double endSec = 0;   // when the last sound has died away
    if (tracksIt != clip.end()) {
        double bpm;
        if (!rd.Number(clip, "", "bpm", 20, 400, std::nullopt, bpm)) return fail();
        if (!tracksIt->is_array() || tracksIt->empty()) {
            rd.Fail("tracks", "expected a non-empty array");
            return fail();
        }
        for (size_t i = 0; i < tracksIt->size(); ++i) {
            TrackPlan plan;
            double beats = 0, end = 0;
            if (!ReadTrack(rd, (*tracksIt)[i], "tracks[" + std::to_string(i) + "]", bpm, i, plan,
                           beats, end))
                return fail();
            loopSec = std::max(loopSec, beats * 60.0 / bpm);
            endSec = std::max(endSec, end);
            plans.push_back(std::move(plan));
        }
    } else if (clip.contains("bpm")) {
        double unused;
        if (!rd.Number(clip, "", "bpm", 20, 400, std::nullopt, unused)) return fail();
    }
    if (effectIt != clip.end()) {
        std::vector<const json*> layers;
        if (effectIt->is_array()) {
            if (effectIt->empty()) {
                rd.Fail("effect", "expected a layer object or a non-empty array of them");
                return fail();
            }
            for (const json& l : *effectIt) layers.push_back(&l);
        } else {
            layers.push_back(&*effectIt);
        }
        for (size_t i = 0; i < layers.size(); ++i) {
            std::string path = effectIt->is_array() ? "effect[" + std::to_string(i) + "]" : "effect";
            TrackPlan plan;
            double end = 0;
            if (!ReadLayer(rd, *layers[i], path, i, plan, end)) return fail();
            endSec = std::max(endSec, end);
            plans.push_back(std::move(plan));
        }
    }

    const double lengthSec = loop && loopSec > 0 ? loopSec : endSec;
    if (lengthSec > kMaxClipSeconds || endSec > kMaxClipSeconds + 10.0) {
        rd.Fail("clip", "too long: " + Reader::Format(std::max(lengthSec, endSec)) +
                            " s (the limit is " + Reader::Format(kMaxClipSeconds) + " s)");
        return fail();
    }
    const size_t frames =
        std::max<size_t>(1, static_cast<size_t>(std::ceil(lengthSec * sampleRate - 1e-6)));

    std::vector<float> mix(frames * 2, 0.0f);
    std::vector<float> mono(frames);
    for (const TrackPlan& plan : plans) {
        std::fill(mono.begin(), mono.end(), 0.0f);
        for (const Voice& v : plan.voices) RenderVoice(v, sampleRate, loop, mono);
        LowPass(mono, plan.lowpassHz, sampleRate, loop);
        const float gl = static_cast<float>(plan.gain * std::min(1.0, 1.0 - plan.pan));
        const float gr = static_cast<float>(plan.gain * std::min(1.0, 1.0 + plan.pan));
        for (size_t i = 0; i < frames; ++i) {
            mix[2 * i] += mono[i] * gl;
            mix[2 * i + 1] += mono[i] * gr;
        }
    }

    outStereo.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        double s = SoftClip(mix[i] * master);
        outStereo[i] = static_cast<int16_t>(s * 32767.0 + (s < 0 ? -0.5 : 0.5));
    }
    return true;
}

std::vector<uint8_t> MakeWav(const std::vector<int16_t>& stereo, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(stereo.size() * sizeof(int16_t));
    const uint16_t channels = 2, bits = 16;
    const uint32_t byteRate = static_cast<uint32_t>(sampleRate) * channels * bits / 8;
    const uint16_t blockAlign = channels * bits / 8;

    std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
    size_t at = 0;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(t[i]);
    };
    // RIFF is little-endian whatever the host's byte order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto u16 = [&](uint16_t v) {
        out[at++] = static_cast<uint8_t>(v);
        out[at++] = static_cast<uint8_t>(v >> 8);
    };
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(channels);
    u32(static_cast<uint32_t>(sampleRate));
    u32(byteRate);
    u16(blockAlign);
    u16(bits);
    tag("data");
    u32(dataBytes);
    for (int16_t s : stereo) u16(static_cast<uint16_t>(s));
    return out;
}
