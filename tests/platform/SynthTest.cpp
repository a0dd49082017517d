// Tests of the software synthesiser and the WAV wrapper: the shipped clips, pitch, timing,
// panning, looping, clipping, determinism and the error messages.
#include "platform/Synth.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include "BuildPaths.h"

namespace {

using nlohmann::json;
// Clips are rendered at this rate unless a test names another. It doubles as a time unit: sample
// index kRate / 4 (11025) is a quarter of a second, and kRate * 6 / 10 (26460) is 0.6 s in whole
// samples.
constexpr int kRate = 44100;

// Uses EXPECT because the fatal ASSERT macros only work in functions returning void. A refused
// clip therefore records a failure and the caller carries on with whatever is in out, which is why
// several tests assert the size before slicing the result by time.
std::vector<int16_t> Render(const json& clip, int rate = kRate) {
    std::vector<int16_t> out;
    std::string error;
    EXPECT_TRUE(SynthesizeClip(clip, rate, out, error)) << error << "\n" << clip.dump();
    return out;
}

// One channel (0 left, 1 right) of interleaved stereo, as floats in -1..1.
std::vector<double> Channel(const std::vector<int16_t>& stereo, int ch) {
    std::vector<double> out;
    // 32767 maps to exactly 1.0, so the thresholds in the tests read as shares of full scale.
    for (size_t i = static_cast<size_t>(ch); i < stereo.size(); i += 2) out.push_back(stereo[i] / 32767.0);
    return out;
}

// Frequency from upward zero crossings between two times; robust for every pitched wave.
double MeasureHz(const std::vector<double>& s, double fromSec, double toSec, int rate = kRate) {
    // Counts cycles between the first and last upward crossing instead of dividing by the window,
    // so a window that cuts a cycle in half adds no error. Five crossings 100 samples apart give
    // (5 - 1) * 44100 / 400 = 441 Hz.
    size_t a = static_cast<size_t>(fromSec * rate), b = static_cast<size_t>(toSec * rate);
    int first = -1, last = -1, count = 0;
    for (size_t i = a + 1; i < b && i < s.size(); ++i) {
        // Strictly below zero and then at or above it: a run of zero samples counts at most once,
        // and silence counts not at all.
        if (s[i - 1] < 0 && s[i] >= 0) {
            if (first < 0) first = static_cast<int>(i);
            last = static_cast<int>(i);
            ++count;
        }
    }
    // One crossing bounds no cycle, and returning here also keeps last - first from being a zero
    // divisor. Silence thus measures as 0 Hz and fails the pitch checks.
    if (count < 2) return 0;
    return (count - 1) * static_cast<double>(rate) / (last - first);
}

// Largest absolute sample in the half-open range from..to, with the end clamped to the data. An
// empty range gives 0, the same as silence, so a check for silence means something only once the
// length is known to reach that far.
double Peak(const std::vector<double>& s, size_t from = 0, size_t to = SIZE_MAX) {
    double p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

// A clip with one sine track. At the default 60 bpm a beat lasts one second, so note lengths in
// the text read as seconds. The extra braces make "tracks" an array holding one object, which lets
// tests adjust it through ["tracks"][0].
json SineNote(const std::string& notes, double bpm = 60) {
    return {{"bpm", bpm}, {"volume", 1.0}, {"tracks", {{{"wave", "sine"}, {"notes", notes}}}}};
}

std::filesystem::path ContentDir() { return std::filesystem::path(TOWER_CONTENT_DIR); }

// json::parse throws on malformed text, and also on the empty input of a file that did not open;
// GoogleTest reports the exception as a failure of the running test.
json ReadJson(const std::filesystem::path& p) {
    std::ifstream f(p);
    return json::parse(f);
}

TEST(SynthContent, EveryShippedClipSynthesisesWithRoomToSpare) {
    int clips = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ContentDir() / "Audio")) {
        if (entry.path().extension() != ".json") continue;
        ++clips;
        const json clip = ReadJson(entry.path());
        // The game plays clips at 22.05 kHz; tools may ask for CD rate.
        for (int rate : {22050, 44100}) {
            SCOPED_TRACE(entry.path().filename().string() + " at " + std::to_string(rate));
            std::vector<int16_t> pcm;
            std::string error;
            // ASSERT stops at the first clip that fails, and the trace above names its file and
            // rate. Both channels are then measured, so a clip panned wholly to one side would
            // fail the lower bound.
            ASSERT_TRUE(SynthesizeClip(clip, rate, pcm, error)) << error;
            ASSERT_FALSE(pcm.empty());
            for (int ch = 0; ch < 2; ++ch) {
                double peak = Peak(Channel(pcm, ch));
                EXPECT_GT(peak, 0.2) << "channel " << ch << " is nearly silent";
                // Above this the soft clipper is audibly at work: the mix should leave it headroom.
                EXPECT_LT(peak, 0.9) << "channel " << ch << " is driven into the clipper";
            }
        }
    }
    // Without this the test would pass on a folder that holds no JSON clips.
    EXPECT_GT(clips, 0);
}

// Ties the listed names to files, loop flags and plausible lengths. Renaming a clip, or changing
// its tempo enough to leave the range, has to be matched in this table.
TEST(SynthContent, TheGameFindsEveryClipItNamesWithTheRightShape) {
    struct Want {
        const char* name;
        double minSec, maxSec;
        bool loop;
    };
    const Want wants[] = {
        {"mainBgm", 20, 40, true},          {"sceneBgm", 20, 40, true},
        {"uiClickClip", 0.01, 0.1, false},  {"beHurtClip", 0.08, 0.3, false},
        {"bombClip", 0.4, 0.9, false},      {"getAwardClip", 0.15, 0.5, false},
        {"transferClip", 0.3, 0.8, false},  {"desDoorClip", 0.25, 0.6, false},
        {"normalDieClip", 0.15, 0.5, false},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.name);
        auto path = ContentDir() / "Audio" / (std::string(w.name) + ".json");
        ASSERT_TRUE(std::filesystem::exists(path));
        json clip = ReadJson(path);
        EXPECT_EQ(ClipLoops(clip), w.loop);
        std::vector<int16_t> pcm = Render(clip);
        // The size counts left and right samples separately, so it is halved to get frames before
        // dividing by the rate.
        double seconds = pcm.size() / 2.0 / kRate;
        EXPECT_GE(seconds, w.minSec);
        EXPECT_LE(seconds, w.maxSec);
    }
}

TEST(Synth, SameSourceGivesIdenticalSamples) {
    // Noise layers and a chord exercise the generator's state as well as plain oscillators.
    json clip = {{"bpm", 140},
                 {"tracks",
                  {{{"wave", "noise"}, {"notes", "C6:0.5 r:0.5 C2:1"}},
                   {{"wave", "square"}, {"vibrato", {{"depth", 0.5}}}, {"notes", "C4+E4+G4:2"}}}},
                 {"effect", {{"wave", "saw"}, {"from", 900}, {"to", 90}, {"duration", 0.4}, {"noise", 0.5}}}};
    std::vector<int16_t> a = Render(clip), b = Render(clip);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // Two silent renders would also compare equal; this makes sure there was sound to compare.
    EXPECT_GT(Peak(Channel(a, 0)), 0.1);
}

TEST(Synth, NotesSoundAtTheirEqualTemperedPitch) {
    struct Case {
        const char* note;
        double hz;
    };
    // Besides the pitches, the table covers the spellings: natural, sharp, flat and a lower-case
    // letter.
    const Case cases[] = {{"A4", 440.0}, {"C4", 261.626}, {"F#3", 184.997}, {"Bb2", 116.541},
                          {"E5", 659.255}, {"C#6", 1108.73}, {"a3", 220.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        auto left = Channel(Render(SineNote(std::string(c.note) + ":1")), 0);
        // The window skips the first and last tenth of the note, away from its start and end. The
        // smallest semitone step here, down from Bb2, is about 6.5 Hz, so a note one semitone out
        // cannot pass within 1.5 Hz.
        EXPECT_NEAR(MeasureHz(left, 0.1, 0.9), c.hz, 1.5);
    }
}

TEST(Synth, EveryWaveSoundsTheNoteFrequencyAndHasItsOwnShape) {
    // Three measures of one steady stretch that together tell the five waves apart.
    struct Case {
        const char* wave;
        double rmsOverPeak;   // square 1, sine 0.707, the others 0.577
        double lowOverHigh;   // the pulse is high a quarter of the time and averages zero
        double risingShare;   // share of samples above the one before: the saw ramps up
    };
    // For the pulse, a quarter of the cycle at 1 and three quarters at -1/3 average zero, and its
    // RMS is sqrt(0.25 + 0.75 / 9) = 0.577. That equals the triangle's and the saw's 1/sqrt(3), so
    // only the other two measures separate these three.
    const Case cases[] = {{"square", 1.0, -1.0, 0.0},
                          {"sine", 0.707, -1.0, 0.5},
                          {"triangle", 0.577, -1.0, 0.5},
                          {"saw", 0.577, -1.0, 1.0},
                          {"pulse25", 0.577, -1.0 / 3, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave);
        // Full sustain holds the level steady over the stretch measured, and half volume stays
        // under the clipper's knee at 0.75, which would otherwise flatten the peaks and shift the
        // RMS ratio.
        json clip = {{"bpm", 60},
                     {"volume", 1.0},
                     {"tracks",
                      {{{"wave", c.wave}, {"volume", 0.5}, {"sustain", 1.0}, {"notes", "A2:1"}}}}};
        auto left = Channel(Render(clip), 0);
        EXPECT_NEAR(MeasureHz(left, 0.2, 0.8), 110.0, 1.0);
        // 110 Hz does not divide 44.1 kHz, so a whole number of cycles is taken by zero crossings.
        const size_t a = kRate / 4, b = a + static_cast<size_t>(std::round(44 * kRate / 110.0));
        // The stretch runs from 0.25 s for 44 * 44100 / 110 = 17640 samples, or 0.4 s. A partial
        // cycle would weigh one part of the wave more than the rest and skew both the RMS and the
        // rising share.
        double sum = 0, high = 0, low = 0;
        int rising = 0;
        for (size_t i = a; i < b; ++i) {
            sum += left[i] * left[i];
            high = std::max(high, left[i]);
            low = std::min(low, left[i]);
            // A square climbs once per cycle, so about 44 of 17640 samples rise, a share near 0. A
            // saw drops once per cycle and its share is near 1. The 0.05 tolerance absorbs those
            // single jumps.
            rising += left[i] > left[i - 1];
        }
        const double n = static_cast<double>(b - a);
        // Dividing by the larger of the two extremes makes the result independent of the clip's
        // volume.
        EXPECT_NEAR(std::sqrt(sum / n) / std::max(high, -low), c.rmsOverPeak, 0.04);
        EXPECT_NEAR(low / high, c.lowOverHigh, 0.05);
        EXPECT_NEAR(rising / n, c.risingShare, 0.05);
    }
}

TEST(Synth, TransposeShiftsByWholeSemitonesAndSharpsEqualFlats) {
    json sharp = SineNote("A#3:1"), flat = SineNote("Bb3:1");
    // The whole buffers are compared, not just the pitch, so both spellings must lead to the very
    // same samples.
    EXPECT_EQ(Render(sharp), Render(flat));
    json up = SineNote("A3:1");
    // Twelve semitones are one octave, so A3 at 220 Hz has to come out at 440 Hz.
    up["tracks"][0]["transpose"] = 12;
    EXPECT_NEAR(MeasureHz(Channel(Render(up), 0), 0.1, 0.9), 440.0, 1.5);
}

TEST(Synth, LoopLengthFollowsBeatsAndTempo) {
    struct Case {
        double bpm;
        json notes;
        int repeat;
        double seconds;
    };
    // Seconds are beats * repeat * 60 / bpm. The second case has three thirds plus a rest of 3, so
    // 4 beats at 90 bpm; the "|" takes no time. In the third, the two strings of the array join
    // into 2 beats, played 3 times at 0.6 s each. A chord counts its length once, however many
    // notes it has.
    const Case cases[] = {
        {120, "C4:1 D4:1 E4:2", 1, 2.0},
        {90, "C4:1/3 C4:1/3 C4:1/3 | r:3", 1, 4 * 60.0 / 90},
        {100, json::array({"C4:0.5 D4:0.5", "E4:1"}), 3, 6 * 0.6},
        {60, "C4+E4+G4:1.5 r:0.25", 2, 3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes.dump());
        // A looping clip is exactly as long as its beats. A one-shot would add the release of its
        // last note and the sum would no longer hold.
        json clip = {{"bpm", c.bpm},
                     {"loop", true},
                     {"tracks", {{{"wave", "triangle"}, {"repeat", c.repeat}, {"notes", c.notes}}}}};
        // A part frame rounds up to a whole one. The small subtraction stops floating-point noise
        // from adding a frame: 4 beats at 90 bpm is 117600 frames, and a product a hair above that
        // would otherwise become 117601.
        EXPECT_EQ(Render(clip).size(), 2 * static_cast<size_t>(std::ceil(c.seconds * kRate - 1e-6)));
    }
}

TEST(Synth, NotesStartOnTheirBeatAndAOneShotRingsOutItsRelease) {
    // At 60 bpm one beat is one second: the rest keeps the first second exactly silent.
    json clip = SineNote("r:1 A4:1");
    clip["tracks"][0]["release"] = 0.5;
    auto left = Channel(Render(clip), 0);
    // One second of rest, one of note and half a second of release. Being fatal, it also protects
    // left.size() - 100 below from wrapping round on a short result.
    ASSERT_EQ(left.size(), static_cast<size_t>(2.5 * kRate));
    EXPECT_EQ(Peak(left, 0, kRate), 0.0);
    EXPECT_GT(Peak(left, kRate, kRate + kRate / 10), 0.3);
    EXPECT_GT(Peak(left, 2 * kRate, 2 * kRate + kRate / 10), 0.05) << "release missing";
    EXPECT_LT(Peak(left, left.size() - 100), 0.01) << "the release should end at silence";
}

TEST(Synth, GateReleasesANoteEarlyLeavingSilenceBeforeTheNext) {
    json clip = SineNote("A4:1 A4:1");
    // The note is held for half its beat, to 0.5 s, and its release ends at 0.55 s. The silence
    // check starts at 0.6 s to stay clear of that tail, and the second note still begins on its
    // own beat at 1 s.
    clip["tracks"][0]["gate"] = 0.5;
    clip["tracks"][0]["release"] = 0.05;
    auto left = Channel(Render(clip), 0);
    EXPECT_GT(Peak(left, kRate / 4, kRate / 2), 0.3);
    EXPECT_EQ(Peak(left, kRate * 6 / 10, kRate), 0.0);
    EXPECT_GT(Peak(left, kRate, kRate + kRate / 10), 0.3);
}

TEST(Synth, ALoopFoldsTheTailOfItsLastNoteOntoItsStart) {
    json clip = SineNote("r:1 A4:1");
    clip["tracks"][0]["release"] = 0.5;
    clip["loop"] = true;
    auto left = Channel(Render(clip), 0);
    // The same clip as a one-shot lasts 2.5 s. Looped, it stays at 2 s and the half-second release
    // is added from sample 0, so the opening rest is audible at first and silent again by 0.6 s.
    ASSERT_EQ(left.size(), static_cast<size_t>(2 * kRate));
    EXPECT_GT(Peak(left, 0, kRate / 10), 0.05) << "the release should continue at the start";
    EXPECT_EQ(Peak(left, kRate * 6 / 10, kRate), 0.0);
}

TEST(Synth, PanSendsATrackToOneSideOrBoth) {
    struct Case {
        double pan;
        bool left, right;
    };
    const Case cases[] = {{-1, true, false}, {0, true, true}, {1, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        json clip = SineNote("A4:0.5");
        clip["tracks"][0]["pan"] = c.pan;
        auto pcm = Render(clip);
        EXPECT_EQ(Peak(Channel(pcm, 0)) > 0.1, c.left);
        EXPECT_EQ(Peak(Channel(pcm, 1)) > 0.1, c.right);
    }
}

TEST(Synth, TheMixIsUntouchedBelowTheKneeAndRoundedOffAboveIt) {
    struct Case {
        double gain;  // peak of the sine before the clipper
        double lo, hi;
    };
    // The knee sits at 0.75 of full scale; above it the curve bends toward full scale.
    const Case cases[] = {{0.5, 0.495, 0.505}, {0.74, 0.735, 0.745}, {1.0, 0.93, 0.95},
                          {1.2, 0.98, 0.99}, {2.0, 0.999, 1.0}};
    double previous = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        json clip = SineNote("A4:1");
        clip["volume"] = 2.0;
        clip["tracks"][0]["sustain"] = 1.0;
        // The clip volume of 2.0 multiplies the track volume, so gain / 2 here brings the sine's
        // peak to exactly gain before clipping.
        clip["tracks"][0]["volume"] = c.gain / 2.0;
        auto left = Channel(Render(clip), 0);
        double peak = Peak(left);
        EXPECT_GE(peak, c.lo);
        EXPECT_LE(peak, c.hi);
        EXPECT_GT(peak, previous) << "louder input must stay louder";
        previous = peak;
        // An overflow would wrap a loud positive peak round to a large negative sample.
        for (size_t i = 1; i < left.size(); ++i) ASSERT_LT(std::fabs(left[i] - left[i - 1]), 0.5) << i;
    }
}

TEST(Synth, EffectLayersSweepPitchAndWaitForTheirDelay) {
    json clip = {{"volume", 1.0},
                 {"effect",
                  {{{"wave", "sine"}, {"from", 880}, {"to", 220}, {"duration", 1.0}, {"release", 0.05}},
                   {{"wave", "square"}, {"from", 300}, {"duration", 0.2}, {"delay", 1.2}, {"pan", 1}}}}};
    auto pcm = Render(clip);
    auto left = Channel(pcm, 0), right = Channel(pcm, 1);
    // The clip ends with its last layer: 1.2 s of delay plus 0.2 s of sound. The sweep's release
    // of 0.05 s falls inside its duration of 1 s, which is why the right channel must be exactly
    // silent between 1.0 and 1.2 s.
    ASSERT_EQ(left.size(), static_cast<size_t>(std::lround(1.4 * kRate)));
    // An exponential sweep is at 880 * 4^-t: about 830 Hz early on, 440 Hz half-way, 240 Hz late.
    EXPECT_NEAR(MeasureHz(left, 0.02, 0.06), 880 * std::pow(0.25, 0.04), 20);
    // Each window is 0.04 s wide and centred on the time whose pitch is expected. It has to be
    // short, since the sweep keeps falling while its cycles are counted.
    EXPECT_NEAR(MeasureHz(left, 0.48, 0.52), 440, 10);
    EXPECT_NEAR(MeasureHz(left, 0.9, 0.94), 880 * std::pow(0.25, 0.92), 10);
    EXPECT_EQ(Peak(right, static_cast<size_t>(1.0 * kRate), static_cast<size_t>(1.2 * kRate)), 0.0);
    EXPECT_GT(Peak(right, static_cast<size_t>(1.2 * kRate)), 0.1);
}

TEST(Synth, TheNoiseShareBlendsALayerTowardThePitchedNoiseWave) {
    auto layer = [](const char* wave, double noise) {
        return json{{"effect", {{"wave", wave}, {"from", 440}, {"to", 110}, {"duration", 0.3}, {"noise", noise}}}};
    };
    auto pure = Render(layer("sine", 0)), half = Render(layer("sine", 0.5)),
         full = Render(layer("sine", 1)), noise = Render(layer("noise", 0));
    // A full noise share has to replace the sine entirely, sample for sample, while the half share
    // must differ from both ends.
    EXPECT_EQ(full, noise);
    EXPECT_NE(half, pure);
    EXPECT_NE(half, noise);
    EXPECT_NE(pure, noise);
}

TEST(Synth, BadSourcesAreRefusedNamingTheFieldOrToken) {
    auto track = [](json fields) {
        json t = {{"wave", "sine"}, {"notes", "C4:1"}};
        // Given fields overwrite or extend a valid track, so each case has just the fault it
        // names. An empty argument arrives as null, on which update would throw, hence the check.
        if (fields.is_object()) t.update(fields);
        return json{{"bpm", 120}, {"tracks", {t}}};
    };
    // 64 beats played twice at 60 bpm make 128 s, over the limit of 120 s although each pass alone
    // would fit.
    json tooManyBeats = track({{"notes", "C4:64"}, {"repeat", 2}});
    tooManyBeats["bpm"] = 60;
    json noBpm = track({});
    noBpm.erase("bpm");
    json noNotes = track({});
    noNotes["tracks"][0].erase("notes");
    json noWave = track({});
    noWave["tracks"][0].erase("wave");
    // The first track stays valid, so the message has to point at index 1.
    json secondTrackBad = track({});
    secondTrackBad["tracks"].push_back({{"wave", "saw"}, {"notes", "C4:1 D4:x"}});

    struct Case {
        json clip;
        std::vector<std::string> mentions;
    };
    // Array positions in messages count from 0 but tokens within a notes string count from 1:
    // "H4:1" is token 2. A single effect object is named "effect.x", and a layer in a list
    // "effect[1].x". Mentions are substrings, so the wording around them may change freely.
    const Case cases[] = {
        {track({{"wave", "sqare"}}), {"tracks[0].wave", "\"sqare\""}},
        {track({{"notes", "C4:1 H4:1"}}), {"tracks[0].notes", "\"H4:1\"", "token 2"}},
        {track({{"notes", "C4"}}), {"tracks[0].notes", "\"C4\""}},
        {track({{"notes", "C4:0"}}), {"\"C4:0\""}},
        {track({{"notes", "C#:1"}}), {"\"C#:1\"", "octave"}},
        {track({{"notes", "C4+:1"}}), {"\"C4+:1\""}},
        {track({{"notes", "C4:1/0"}}), {"\"C4:1/0\""}},
        {track({{"notes", json::array({"C4:1", 5})}}), {"tracks[0].notes[1]"}},
        {secondTrackBad, {"tracks[1].notes", "\"D4:x\""}},
        {track({{"volme", 0.3}}), {"tracks[0].volme", "unknown field"}},
        {track({{"volume", "loud"}}), {"tracks[0].volume", "number"}},
        {track({{"sustain", 1.5}}), {"tracks[0].sustain", "1.5"}},
        {track({{"vibrato", {{"speed", 3}}}}), {"tracks[0].vibrato.speed"}},
        {track({{"repeat", 1.5}}), {"tracks[0].repeat"}},
        {tooManyBeats, {"too long", "120"}},
        {noBpm, {"bpm", "missing"}},
        {noNotes, {"tracks[0].notes", "missing"}},
        {noWave, {"tracks[0].wave", "missing"}},
        {{{"effect", {{"wave", "sine"}, {"from", 440}}}}, {"effect.duration", "missing"}},
        {{{"effect", {{{"wave", "sine"}, {"from", 440}, {"duration", 0.1}}, {{"wave", "sine"}, {"duration", 0.1}}}}},
         {"effect[1].from", "missing"}},
        {{{"effect", {{"wave", "sine"}, {"from", 440}, {"duration", 30}, {"delay", 100}}}}, {"too long"}},
        {{{"effect", {{"wave", "sine"}, {"from", 440}, {"duration", 0.1}, {"attack", 0.2}}}}, {"effect.attack"}},
        {{{"effect", json::array()}}, {"effect"}},
        {{{"bpm", 120}, {"loop", "yes"}, {"tracks", json::array()}}, {"loop"}},
        {{{"bpm", 120}, {"tracks", json::array()}}, {"tracks", "non-empty"}},
        {{{"bpm", 120}}, {"\"tracks\"", "\"effect\""}},
        {json::array({1, 2}), {"JSON object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip.dump());
        // Starts non-empty to prove that a refused clip clears the caller's buffer, leaving no
        // stale samples behind.
        std::vector<int16_t> out{1, 2, 3};
        std::string error;
        EXPECT_FALSE(SynthesizeClip(c.clip, kRate, out, error));
        EXPECT_TRUE(out.empty());
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    }
}

TEST(Synth, ClipsAtTheLengthLimitAreMadeAndJustPastItRefused) {
    // Two rests of 60 beats at 60 bpm are exactly 120 s. Looping keeps the length to the beats
    // alone, so one more beat is all that pushes the second clip over.
    json atLimit = SineNote("r:60 r:60", 60);
    atLimit["loop"] = true;
    EXPECT_EQ(Render(atLimit).size(), static_cast<size_t>(2 * 120 * kRate));
    json past = SineNote("r:60 r:60 r:1", 60);
    past["loop"] = true;
    std::vector<int16_t> out;
    std::string error;
    EXPECT_FALSE(SynthesizeClip(past, kRate, out, error));
    EXPECT_NE(error.find("too long"), std::string::npos) << error;
}

TEST(MakeWav, SdlReadsBackTheFormatAndEverySample) {
    for (int rate : {22050, 44100, 48000}) {
        SCOPED_TRACE(rate);
        std::vector<int16_t> pcm = Render(SineNote("A4:0.25 C5:0.25", 120), rate);
        std::vector<uint8_t> wav = MakeWav(pcm, rate);
        // The stream reads straight from the vector's memory without copying it, so wav has to
        // outlive the load.
        SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        ASSERT_NE(rw, nullptr);
        SDL_AudioSpec format;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        // The 1 makes SDL close the stream itself, even when loading fails, so it must not be
        // closed again here.
        ASSERT_NE(SDL_LoadWAV_RW(rw, 1, &format, &buf, &len), nullptr) << SDL_GetError();
        EXPECT_EQ(format.freq, rate);
        EXPECT_EQ(format.channels, 2);
        EXPECT_EQ(format.format, AUDIO_S16LSB);
        // SDL reports the length in bytes, two per sample. A mismatch has to stop the test,
        // because the loop below indexes buf by the size of pcm.
        ASSERT_EQ(len, pcm.size() * 2);
        std::vector<int16_t> back(pcm.size());
        // Joins the bytes low first, whatever the host's byte order: 0x34, 0x12 gives 0x1234, and
        // 0xFF, 0xFF gives 65535, which the cast turns into -1.
        for (size_t i = 0; i < back.size(); ++i)
            back[i] = static_cast<int16_t>(buf[2 * i] | (buf[2 * i + 1] << 8));
        EXPECT_EQ(back, pcm);
        SDL_FreeWAV(buf);
    }
}

}  // namespace
