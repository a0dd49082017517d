// A small deterministic software synthesiser that turns the JSON sound sources of
// content/Audio into interleaved stereo 16-bit PCM, and wraps PCM as an in-memory WAV file.
//
// Clip format (every field not marked "required" is optional):
//
//   {
//     "bpm": 120,          beats per minute; required when "tracks" is present (20..400)
//     "volume": 0.8,       master gain applied to the mix before soft clipping (0..2, default 0.8)
//     "loop": true,        the clip is a seamless loop: its length is exactly the longest track
//                          and note tails running past the end are folded onto the start
//                          (default false: the clip lasts until the last sound has died away)
//     "tracks": [ {
//       "wave": "square",  required: square | triangle | sine | saw | noise | pulse25 (a 25 %
//                          pulse, high a quarter of each period, offset to average zero)
//       "notes": "C4:1 E4:1 G4:2 r:1",
//                          required: a string, or an array of strings joined with spaces.
//                          Token = pitch ":" length. Pitch is a note letter A-G, optional "#" or
//                          "b", octave 0-9 (A4 = 440 Hz, equal temperament), or "r" for a rest;
//                          "C4+E4+G4" sounds a chord. Length is in beats: "1", "0.5" or "1/3".
//                          A "|" token is a bar line and is ignored.
//       "volume": 0.5,     track gain (0..2, default 0.5)
//       "attack": 0.01, "decay": 0.1, "sustain": 0.6, "release": 0.1,
//                          envelope in seconds (sustain is a level 0..1; defaults 0.01, 0.1,
//                          0.7, 0.1); the note holds for its length times "gate", then
//                          releases, overlapping what follows
//       "gate": 1.0,       fraction of a note's length that is held (0.05..1, default 1)
//       "pan": 0,          -1 left .. 1 right; the far side fades out linearly
//       "transpose": 0,    semitones added to every note (-48..48)
//       "repeat": 1,       the note list is played this many times (1..256)
//       "lowpass": 0,      one-pole low-pass cutoff in Hz; 0 = off
//       "vibrato": {"rate": 5, "depth": 0.15, "delay": 0.2}
//                          rate Hz, depth in semitones, delay seconds after the note starts
//                          (defaults 5, 0.15, 0); it fades in over 0.15 s
//     } ],
//     "effect": { ... } or [ { ... }, ... ]    one-shot layers, mixed with any tracks:
//       "wave"      required, as above
//       "from"      required, start frequency in Hz (1..20000)
//       "to"        end frequency in Hz (default: from); the sweep is exponential
//       "duration"  required, seconds (0.001..120)
//       "volume"    layer gain (default 0.5)
//       "noise"     0..1, share of noise mixed into the wave (default 0)
//       "delay"     seconds before the layer starts (default 0)
//       "attack"    seconds of fade-in (default 0.005)
//       "release"   seconds of fade-out at the end (default: the whole time after the attack)
//       "pan", "lowpass", "vibrato" as for tracks
//   }
//
// Every object may also carry a "comment" string, which is ignored. Any other unknown field is
// an error, so that a misspelt name does not silently fall back to a default.
// The noise wave is sample-and-hold noise from a fixed-seed generator; its value changes twice
// per period of the note or sweep frequency, so the pitch colours it (high = hiss, low = rumble).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Raised whenever the samples made from a given source change, so stored clips made by an
// older synthesiser are not played.
inline constexpr int kSynthVersion = 1;

// Longest clip the synthesiser will make; longer sources are refused rather than allocated.
inline constexpr double kMaxClipSeconds = 120.0;

// Renders a clip source. On success fills outStereo with interleaved left/right samples and
// returns true; on failure returns false, leaves outStereo empty and sets error to one line that
// names the offending field or note token (for example `tracks[1].notes: bad note token "H4:1"`).
bool SynthesizeClip(const nlohmann::json& clip, int sampleRate, std::vector<int16_t>& outStereo,
                    std::string& error);

// Whether a clip source asks to be played as a loop (its "loop" field; false when absent or
// not a boolean).
bool ClipLoops(const nlohmann::json& clip);

// Wraps interleaved stereo 16-bit PCM as a complete RIFF/WAVE file held in memory.
std::vector<uint8_t> MakeWav(const std::vector<int16_t>& stereo, int sampleRate);
