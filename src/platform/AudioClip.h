// A sound clip: its authored description and, once a playing backend asks, its samples.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class AudioClip {
public:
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
