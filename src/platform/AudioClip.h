// A sound clip: its authored description and, once a playing backend asks, its samples.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Keeps made clips between runs, under a key naming the source and the synthesiser.
class ClipStore {
public:
    virtual ~ClipStore() = default;
    // The stored WAV bytes of `key`; false when there are none (or they cannot be read).
    virtual bool Load(const std::string& key, std::vector<uint8_t>& wav) = 0;
    virtual void Save(const std::string& key, const std::vector<uint8_t>& wav) = 0;
};

class AudioClip {
public:
    // Where Wav looks before synthesising, and keeps what it made; null (the default): nowhere.
    static void SetStore(ClipStore* store);
    // The store's key of this clip: a hash of its source text, the sample rate and kSynthVersion.
    std::string StoreKey() const;
    // Forgets the bytes once a backend holds its own copy; Wav makes them again if asked.
    void ReleaseWav() const;
    AudioClip(std::string name, nlohmann::json source) : name_(std::move(name)), source_(std::move(source)) {}
    ~AudioClip();
    const std::string& name() const { return name_; }
    const nlohmann::json& source() const { return source_; }
    // WAV bytes, synthesised on first use; empty when synthesis failed (logged once).
    const std::vector<uint8_t>& Wav() const;
    mutable void* backendData = nullptr;  // owned by the audio backend that made it
    mutable void (*freeBackendData)(void*) = nullptr;

private:
    std::string name_;
    nlohmann::json source_;
    mutable std::vector<uint8_t> wav_;
    mutable bool made_ = false;
};
