// The clip cache: one WAV file per clip, named by its key, written as records are.
#include "app/ClipCache.h"

#include <cstdlib>

#include "platform/Log.h"

// Picks the cache folder from the environment and keeps each clip there as a whole file, where an
// empty folder name turns the cache off: Load misses and Save does nothing.
std::string ClipCache::DefaultDir() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return FileHandler::Combine(xdg, "tower");
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return FileHandler::Combine(FileHandler::Combine(home, ".cache"), "tower");
    return "";
}

bool ClipCache::Load(const std::string& key, std::vector<uint8_t>& wav) {
    std::string bytes, why;
    if (dir_.empty() || !files_.ReadBytes(dir_, "", key + ".wav", bytes, why)) return false;
    wav.assign(bytes.begin(), bytes.end());
    return true;
}

void ClipCache::Save(const std::string& key, const std::vector<uint8_t>& wav) {
    std::string why;
    if (dir_.empty() || failed_) return;
    if (!files_.WriteBytes(dir_, "", key + ".wav", std::string(wav.begin(), wav.end()), why)) {
        // The first failed write stops the later Saves of this object, while Load goes on reading.
        failed_ = true;
        Log::Write("sound cache " + dir_ + ": " + why);
    }
}
