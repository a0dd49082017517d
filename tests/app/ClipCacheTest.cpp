// The clip cache folder: chosen from XDG_CACHE_HOME, else HOME; a clip saved there is found by a
// later run, and a folder that cannot be written costs one log line, not one per clip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <random>
#include <string>

#include "app/ClipCache.h"
#include "platform/Log.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope, then puts back what was there.
struct EnvVar {
    std::string name, old;
    bool had;
    EnvVar(const char* n, const char* value) : name(n) {
        const char* o = std::getenv(n);
        had = o != nullptr;
        if (o) old = o;
        if (value) ::setenv(n, value, 1);
        else ::unsetenv(n);
    }
    ~EnvVar() {
        if (had) ::setenv(name.c_str(), old.c_str(), 1);
        else ::unsetenv(name.c_str());
    }
};

TEST(ClipCache, TheFolderComesFromTheEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expect;
    } cases[] = {
        {"/x/cache", "/home/u", "/x/cache/tower"},
        {nullptr, "/home/u", "/home/u/.cache/tower"},
        {"relative", "/home/u", "/home/u/.cache/tower"},  // only an absolute XDG_CACHE_HOME counts
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        EnvVar xdg("XDG_CACHE_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(ClipCache::DefaultDir(), c.expect) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
}

TEST(ClipCache, KeepsClipsForALaterRunAndLogsAFaultOnce) {
    Log::SetEcho(false);
    Log::TakeCaptured();
    fs::path base = fs::temp_directory_path() / ("tower-clipcache-" + std::to_string(std::random_device{}()));
    const std::vector<uint8_t> wav{'R', 'I', 'F', 'F', 0, 1, 2, 255};
    {
        ClipCache cache((base / "tower").string());
        cache.Save("00ab", wav);
    }
    ClipCache later((base / "tower").string());
    std::vector<uint8_t> back;
    ASSERT_TRUE(later.Load("00ab", back));
    EXPECT_EQ(back, wav);
    EXPECT_FALSE(later.Load("00ac", back));
    EXPECT_TRUE(Log::TakeCaptured().empty());

    // A file where the folder should be: nothing is kept, and one line says so.
    fs::create_directories(base);
    std::ofstream(base / "blocked") << "x";
    ClipCache blocked((base / "blocked").string());
    blocked.Save("00ab", wav);
    blocked.Save("00ad", wav);
    EXPECT_FALSE(blocked.Load("00ab", back));
    EXPECT_EQ(Log::TakeCaptured().size(), 1u);
    fs::remove_all(base);
}

}  // namespace
