// The score parser: note names and lengths, and the tracks and effect layers read into voices.
#include "platform/SynthScore.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "platform/Synth.h"

namespace synth {

namespace {

// Parses one "pitch" part (without the length) into MIDI note numbers; empty = rest.
bool ParsePitch(std::string_view text, std::vector<int>& midi, std::string& why) {
    // A rest leaves midi empty but still succeeds, so ParseNotes advances the beat for it and
    // ReadTrack plans no voice.
    if (text == "r" || text == "R") return true;
    size_t pos = 0;
    // The bound includes text.size() so that a trailing plus is caught: "C4+" comes round once
    // more with an empty part and fails as a missing pitch, as does an empty text.
    while (pos <= text.size()) {
        size_t plus = text.find('+', pos);
        std::string_view one = text.substr(pos, plus == std::string_view::npos ? plus : plus - pos);
        if (one.empty()) {
            why = "missing pitch";
            return false;
        }
        // Semitones above the C of the same octave. Octaves turn over at C, so A and B are the
        // highest entries, not the lowest.
        static const int letterSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(one[0])));
        if (letter < 'A' || letter > 'G') {
            why = std::string("unknown note letter '") + one[0] + "'";
            return false;
        }
        int semis = letterSemis[letter - 'A'];
        size_t i = 1;
        // Only a lowercase b here means flat, while the note letter may have either case: "bb4" is
        // B flat.
        if (i < one.size() && (one[i] == '#' || one[i] == 'b')) {
            semis += one[i] == '#' ? 1 : -1;
            ++i;
        }
        // Exactly one character must remain. The length test comes first because i may already
        // equal one.size(), as in "C#", and one[i] would then be out of range.
        if (i + 1 != one.size() || one[i] < '0' || one[i] > '9') {
            why = "expected an octave digit 0-9 after the note name";
            return false;
        }
        // MIDI puts C4 at 60: (4 + 1) * 12 + 0. A4 gives 60 + 9 = 69, the reference note of
        // MidiToHz.
        midi.push_back((one[i] - '0' + 1) * 12 + semis);
        if (plus == std::string_view::npos) break;
        pos = plus + 1;
    }
    return true;
}

// Lengths are decimals ("0.5") or fractions ("1/3") so that triplets stay exact.
bool ParseBeats(std::string_view text, double& beats) {
    // strtod needs a terminated string, which a string_view does not promise, hence the copy. The
    // whole text must be consumed, and isfinite turns away "inf" and "nan", which strtod accepts.
    auto parseNumber = [](std::string_view s, double& out) {
        if (s.empty() || s.size() > 30) return false;
        std::string copy(s);
        char* end = nullptr;
        out = std::strtod(copy.c_str(), &end);
        return end == copy.c_str() + copy.size() && std::isfinite(out);
    };
    size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        if (!parseNumber(text, beats)) return false;
    } else {
        // Only the first slash splits, so "1/2/3" fails on the denominator "2/3". A denominator of
        // zero or less is refused before the division.
        double num = 0, den = 0;
        if (!parseNumber(text.substr(0, slash), num) || !parseNumber(text.substr(slash + 1), den) ||
            den <= 0)
            return false;
        beats = num / den;
    }
    // The range is tested on the quotient, so "100/50" passes as 2 beats while "0/4" and "65" are
    // refused.
    return beats > 0 && beats <= 64;
}

bool ParseNotes(Reader& rd, const json& track, const std::string& path,
                std::vector<NoteEvent>& out, double& totalBeats) {
    std::string where = path + ".notes";
    auto it = track.find("notes");
    if (it == track.end()) return rd.Fail(where, "missing");
    std::string text;
    if (it->is_string()) {
        text = it->get<std::string>();
    } else if (it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            if (!(*it)[i].is_string())
                return rd.Fail(where + "[" + std::to_string(i) + "]", "expected a string");
            text += (*it)[i].get<std::string>();
            // The space keeps the last token of one string from running into the first token of
            // the next.
            text += ' ';
        }
    } else {
        return rd.Fail(where, "expected a string or an array of strings");
    }

    double beat = 0;
    int tokenNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
        size_t end = pos;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        if (end == pos) break;
        std::string_view token(text.data() + pos, end - pos);
        pos = end;
        // Bar lines are counted too, so the number in an error is the token's position in the
        // joined text.
        ++tokenNo;
        if (token == "|") continue;
        auto bad = [&](const std::string& why) {
            return rd.Fail(where, "bad note token \"" + std::string(token) + "\" (token " +
                                      std::to_string(tokenNo) + "): " + why);
        };
        size_t colon = token.find(':');
        if (colon == std::string_view::npos) return bad("expected pitch:length, e.g. C4:1");
        NoteEvent ev;
        std::string why;
        if (!ParsePitch(token.substr(0, colon), ev.midi, why)) return bad(why);
        if (!ParseBeats(token.substr(colon + 1), ev.beats))
            return bad("length must be a number of beats above 0 and at most 64");
        // Events follow one another without gaps: each starts where the lengths before it end,
        // rests included. "C4:1 r:0.5 E4:1" starts E4 at beat 1.5.
        ev.startBeat = beat;
        beat += ev.beats;
        out.push_back(std::move(ev));
    }
    // A lone rest is an event and passes; blank text or bar lines alone do not. totalBeats is
    // therefore above zero on success.
    if (out.empty()) return rd.Fail(where, "no notes");
    totalBeats = beat;
    return true;
}

}  // namespace

// Takes a fraction because "transpose" need not be whole. Twelve semitones halve or double the
// pitch: 57 gives 220 Hz.
double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

bool ReadTrack(Reader& rd, const json& track, const std::string& path, double bpm, size_t index,
               TrackPlan& plan, double& beats, double& endSec) {
    if (!track.is_object()) return rd.Fail(path, "expected an object");
    Wave wave;
    double attack, decay, sustain, release, gate, transpose, repeat;
    Vibrato vib;
    // The chain stops at the first field that fails, so the locals below are read only once every
    // one of them has been filled.
    if (!rd.OnlyKnownFields(track, path,
                            {"wave", "notes", "volume", "attack", "decay", "sustain", "release",
                             "gate", "pan", "transpose", "repeat", "lowpass", "vibrato"}) ||
        !rd.WaveField(track, path, wave) || !rd.Number(track, path, "volume", 0, 2, 0.5, plan.gain) ||
        !rd.Number(track, path, "attack", 0, 10, 0.01, attack) ||
        !rd.Number(track, path, "decay", 0, 10, 0.1, decay) ||
        !rd.Number(track, path, "sustain", 0, 1, 0.7, sustain) ||
        !rd.Number(track, path, "release", 0, 10, 0.1, release) ||
        !rd.Number(track, path, "gate", 0.05, 1, 1.0, gate) ||
        !rd.Number(track, path, "pan", -1, 1, 0.0, plan.pan) ||
        !rd.Number(track, path, "transpose", -48, 48, 0.0, transpose) ||
        !rd.Number(track, path, "repeat", 1, 256, 1.0, repeat) ||
        !rd.Number(track, path, "lowpass", 0, 20000, 0.0, plan.lowpassHz) ||
        !rd.VibratoField(track, path, vib))
        return false;
    if (repeat != std::floor(repeat)) return rd.Fail(path + ".repeat", "expected a whole number");

    std::vector<NoteEvent> notes;
    double patternBeats = 0;
    if (!ParseNotes(rd, track, path, notes, patternBeats)) return false;
    beats = patternBeats * repeat;
    const double secPerBeat = 60.0 / bpm;
    // The full pattern length is the starting value, so a closing rest still counts towards the
    // clip's end.
    endSec = beats * secPerBeat;
    // A huge repeat count is left for the caller's length check before any voice is planned.
    if (endSec > kMaxClipSeconds) return true;
    uint32_t noteNo = 0;
    for (int r = 0; r < static_cast<int>(repeat); ++r) {
        for (const NoteEvent& ev : notes) {
            ++noteNo;
            for (int m : ev.midi) {
                Voice v;
                v.wave = wave;
                // With 4 beats to the pattern at 120 bpm, a note on beat 1 starts at (1 + 4) * 0.5
                // = 2.5 s in the second pass.
                v.startSec = (ev.startBeat + r * patternBeats) * secPerBeat;
                // The gate shortens only the hold; the next note's start does not move.
                v.holdSec = ev.beats * gate * secPerBeat;
                v.releaseSec = release;
                v.attack = attack;
                v.decay = decay;
                v.sustain = sustain;
                // Equal ends switch off the pitch sweep in RenderVoiceAs.
                v.fromHz = v.toHz = MidiToHz(m + transpose);
                if (v.fromHz > 20000)
                    return rd.Fail(path + ".notes", "a note is above 20 kHz after transposing");
                v.vibrato = vib;
                // Built from track, note count and pitch alone, so renders repeat exactly. noteNo
                // runs on through the repeats, which gives a repeated noise note a new seed;
                // unsigned wrap-around is harmless here.
                v.seed = 0x9E3779B9u ^ (static_cast<uint32_t>(index) * 7919u + noteNo * 104729u +
                                        static_cast<uint32_t>(m));
                // The 0.003 matches the shortest release RenderVoiceAs uses, so the buffer has
                // room for the tail.
                endSec = std::max(endSec, v.startSec + v.holdSec + std::max(release, 0.003));
                plan.voices.push_back(v);
            }
        }
    }
    return true;
}

bool ReadLayer(Reader& rd, const json& layer, const std::string& path, size_t index,
               TrackPlan& plan, double& endSec) {
    if (!layer.is_object()) return rd.Fail(path, "expected an object");
    Voice v;
    double delay;
    // "from" must be read before "to", since v.fromHz is the default for "to".
    if (!rd.OnlyKnownFields(layer, path,
                            {"wave", "from", "to", "duration", "volume", "noise", "delay", "attack",
                             "release", "pan", "lowpass", "vibrato"}) ||
        !rd.WaveField(layer, path, v.wave) ||
        !rd.Number(layer, path, "from", 1, 20000, std::nullopt, v.fromHz) ||
        !rd.Number(layer, path, "to", 1, 20000, v.fromHz, v.toHz) ||
        !rd.Number(layer, path, "duration", 0.001, kMaxClipSeconds, std::nullopt, v.sweepSec) ||
        !rd.Number(layer, path, "volume", 0, 2, 0.5, plan.gain) ||
        !rd.Number(layer, path, "noise", 0, 1, 0.0, v.noiseMix) ||
        !rd.Number(layer, path, "delay", 0, kMaxClipSeconds, 0.0, delay) ||
        !rd.Number(layer, path, "attack", 0, kMaxClipSeconds, 0.005, v.attack) ||
        !rd.Number(layer, path, "pan", -1, 1, 0.0, plan.pan) ||
        !rd.Number(layer, path, "lowpass", 0, 20000, 0.0, plan.lowpassHz) ||
        !rd.VibratoField(layer, path, v.vibrato))
        return false;
    // The sweep time doubles as the layer's duration, so the pitch is still moving during the
    // release.
    const double duration = v.sweepSec;
    // This must precede reading "release", whose default of duration - v.attack would otherwise be
    // negative.
    if (v.attack > duration) return rd.Fail(path + ".attack", "longer than the duration");
    double release;
    if (!rd.Number(layer, path, "release", 0, duration, duration - v.attack, release)) return false;
    v.startSec = delay;
    // The release is taken out of the duration, not added. With duration 1, attack 0.5 and release
    // 0.8 the hold is 0.2, so the fade-in is cut at level 0.4 and falls from there.
    v.holdSec = duration - release;
    v.releaseSec = release;
    v.decay = 0;
    v.sustain = 1;
    v.seed = 0x85EBCA6Bu ^ (static_cast<uint32_t>(index) * 2654435761u);
    // A release of 0 is still rendered as 3 ms, so a 0.5 s layer without delay ends at 0.503.
    endSec = delay + std::max(duration, v.holdSec + 0.003);
    plan.voices.push_back(v);
    return true;
}

}  // namespace synth
