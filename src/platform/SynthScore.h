// The clip source's reader: the voices a score's tracks and effect layers ask for, and the reader
// that checks every field on the way with the path of the field at fault in its message.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace synth {

using nlohmann::json;

enum class Wave { Square, Triangle, Sine, Saw, Noise, Pulse25 };

struct Vibrato {
    double rate = 5.0;
    double depth = 0.0;  // semitones
    double delay = 0.0;
};

// What one voice needs to know, whether it comes from a note or an effect layer.
struct Voice {
    Wave wave = Wave::Square;
    double startSec = 0;
    double holdSec = 0;     // time before the release begins
    double releaseSec = 0;  // linear fade to silence from the level reached at holdSec
    double attack = 0.001, decay = 0, sustain = 1;
    double fromHz = 440, toHz = 440, sweepSec = 0;  // sweepSec 0 = constant pitch
    double noiseMix = 0;
    Vibrato vibrato;
    uint32_t seed = 1;
};

struct TrackPlan {
    std::vector<Voice> voices;
    double gain = 0.5;
    double pan = 0;
    double lowpassHz = 0;
};

struct NoteEvent {
    double startBeat = 0;
    double beats = 0;
    std::vector<int> midi;  // empty for a rest
};

// Every read goes through here so that each message carries the path of the field at fault.
class Reader {
public:
    std::string error;

    bool Fail(const std::string& path, const std::string& what) {
        if (error.empty()) error = path + ": " + what;
        return false;
    }

    bool OnlyKnownFields(const json& obj, const std::string& path,
                         std::initializer_list<const char*> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (it.key() == "comment") continue;
            bool found = false;
            for (const char* k : known) found = found || it.key() == k;
            if (!found) {
                std::string where = path.empty() ? it.key() : path + "." + it.key();
                return Fail(where, "unknown field");
            }
        }
        return true;
    }

    // A number field in [lo, hi]; absent means def, or an error when def is empty.
    bool Number(const json& obj, const std::string& path, const char* key, double lo, double hi,
                std::optional<double> def, double& out) {
        std::string where = path.empty() ? std::string(key) : path + "." + key;
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (!def) return Fail(where, "missing");
            out = *def;
            return true;
        }
        if (!it->is_number()) return Fail(where, "expected a number");
        double v = it->get<double>();
        if (!std::isfinite(v) || v < lo || v > hi) {
            return Fail(where, "value " + Format(v) + " is outside " + Format(lo) + ".." +
                                   Format(hi));
        }
        out = v;
        return true;
    }

    bool WaveField(const json& obj, const std::string& path, Wave& out) {
        std::string where = path + ".wave";
        auto it = obj.find("wave");
        if (it == obj.end()) return Fail(where, "missing");
        if (!it->is_string()) return Fail(where, "expected a string");
        static const std::pair<const char*, Wave> names[] = {
            {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"sine", Wave::Sine},
            {"saw", Wave::Saw},       {"noise", Wave::Noise},       {"pulse25", Wave::Pulse25}};
        const std::string& name = it->get_ref<const std::string&>();
        for (const auto& [n, w] : names) {
            if (name == n) {
                out = w;
                return true;
            }
        }
        return Fail(where, "unknown wave \"" + name +
                               "\" (expected square, triangle, sine, saw, noise or pulse25)");
    }

    bool VibratoField(const json& obj, const std::string& path, Vibrato& out) {
        auto it = obj.find("vibrato");
        if (it == obj.end()) return true;
        std::string where = path + ".vibrato";
        if (!it->is_object()) return Fail(where, "expected an object");
        return OnlyKnownFields(*it, where, {"rate", "depth", "delay"}) &&
               Number(*it, where, "rate", 0.1, 30, 5.0, out.rate) &&
               Number(*it, where, "depth", 0, 12, 0.15, out.depth) &&
               Number(*it, where, "delay", 0, 10, 0.0, out.delay);
    }

    static std::string Format(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
};

double MidiToHz(double midi);

// A note track's voices over all its repeats; beats and endSec are its length in beats and seconds.
bool ReadTrack(Reader& rd, const json& track, const std::string& path, double bpm, size_t index,
               TrackPlan& plan, double& beats, double& endSec);

// An effect layer's single sweeping voice.
bool ReadLayer(Reader& rd, const json& layer, const std::string& path, size_t index,
               TrackPlan& plan, double& endSec);

}  // namespace synth
