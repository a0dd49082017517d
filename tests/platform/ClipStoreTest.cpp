// Made clips kept between runs: a clip looks in the store before synthesising and keeps what it
// made there, under a key that changes with its source; a stored file that is not a whole WAV of
// the right kind is made again. A tune asked for in a frame is made only once the frame is shown.
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>

#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/RendererChoice.h"

namespace {

struct CountingStore final : ClipStore {
    std::map<std::string, std::vector<uint8_t>> files;
    int loads = 0, saves = 0;
    bool Load(const std::string& key, std::vector<uint8_t>& wav) override {
        ++loads;
        auto it = files.find(key);
        if (it == files.end()) return false;
        wav = it->second;
        return true;
    }
    void Save(const std::string& key, const std::vector<uint8_t>& wav) override {
        ++saves;
        files[key] = wav;
    }
};

nlohmann::json Tune(const char* notes) {
    return {{"bpm", 240}, {"tracks", {{{"wave", "square"}, {"notes", notes}}}}};
}

struct StoreGuard {
    explicit StoreGuard(ClipStore* s) { AudioClip::SetStore(s); }
    ~StoreGuard() { AudioClip::SetStore(nullptr); }
};

TEST(ClipStore, AClipMadeOnceIsTakenFromTheStoreAfterwards) {
    CountingStore store;
    StoreGuard guard(&store);
    AudioClip first("a", Tune("C4:1 E4:1"));
    const std::vector<uint8_t> made = first.Wav();
    ASSERT_GT(made.size(), 44u);
    EXPECT_EQ(store.saves, 1);
    ASSERT_EQ(store.files.count(first.StoreKey()), 1u);

    // Another run: the same source finds its samples; nothing is saved again.
    AudioClip again("a", Tune("C4:1 E4:1"));
    EXPECT_EQ(again.StoreKey(), first.StoreKey());
    EXPECT_EQ(again.Wav(), made);
    EXPECT_EQ(store.saves, 1);

    // Another source has its own key, and is made.
    AudioClip other("a", Tune("C4:1 G4:1"));
    EXPECT_NE(other.StoreKey(), first.StoreKey());
    EXPECT_NE(other.Wav(), made);
    EXPECT_EQ(store.saves, 2);

    // Stored bytes that are not a whole WAV of this kind are made again and replaced.
    struct Case {
        const char* what;
        void (*spoil)(std::vector<uint8_t>&);
    } cases[] = {
        {"cut short", [](std::vector<uint8_t>& w) { w.resize(w.size() - 2); }},
        {"not RIFF", [](std::vector<uint8_t>& w) { w[0] = 'X'; }},
        {"another rate", [](std::vector<uint8_t>& w) { w[24] ^= 1; }},
        {"empty", [](std::vector<uint8_t>& w) { w.clear(); }},
    };
    for (const Case& c : cases) {
        c.spoil(store.files[first.StoreKey()]);
        AudioClip fresh("a", Tune("C4:1 E4:1"));
        EXPECT_EQ(fresh.Wav(), made) << c.what;
        EXPECT_EQ(store.files[first.StoreKey()], made) << c.what;
    }

    // Released once a backend holds its own copy, the bytes come back on asking.
    again.ReleaseWav();
    EXPECT_EQ(again.Wav(), made);
}

TEST(ClipStore, ATuneIsMadeOnlyOnceTheFrameIsShown) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    if (!AudioOut::OpenDevice(error)) GTEST_SKIP() << "no audio device: " << error;
    CountingStore store;
    StoreGuard guard(&store);
    auto tune = std::make_shared<AudioClip>("tune", Tune("C4:1 E4:1 G4:1"));
    AudioOut::Instance().PlayMusic(tune);
    EXPECT_EQ(AudioOut::Instance().MusicClip(), tune) << "the game sees its tune at once";
    EXPECT_EQ(store.loads, 0) << "nothing made during the frame";
    AudioOut::Instance().StartPending();
    EXPECT_EQ(store.loads, 1);
    EXPECT_EQ(store.saves, 1);
    AudioOut::Instance().StartPending();
    EXPECT_EQ(store.loads, 1) << "started once";
    AudioOut::Close();
}

TEST(RendererChoice, SoftwareRasterisersAreKnownByName) {
    struct Case {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(RendererChoice::IsSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

}  // namespace
