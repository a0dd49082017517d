// Synthesised clips kept between runs in the user's cache folder ($XDG_CACHE_HOME/tower, else
// ~/.cache/tower), so a tune already made once starts without being made again.
#pragma once
#include <string>

#include "platform/AudioClip.h"
#include "save/FileHandler.h"

class ClipCache final : public ClipStore {
public:
    explicit ClipCache(std::string dir) : dir_(std::move(dir)) {}
    // The cache folder the environment names; empty when neither variable gives an absolute path.
    static std::string DefaultDir();
    bool Load(const std::string& key, std::vector<uint8_t>& wav) override;
    void Save(const std::string& key, const std::vector<uint8_t>& wav) override;

private:
    std::string dir_;
    FileHandler files_;
    bool failed_ = false;  // one log line for a cache that cannot be written, not one per clip
};
