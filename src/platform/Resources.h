// Loading of authored content by resource path: "UI/Panel/GamePanel" -> <root>/UI/Panel/GamePanel.json.
// Content roots are searched in order (a root given on the command line comes before the
// built-in one). Every kind is cached after its first load.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/AssetRef.h"
#include "platform/Math.h"

struct SDL_Surface;

// A content file that is missing where it must exist, or malformed.
class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, const std::string& what) : std::runtime_error(file + ": " + what), file_(file) {}
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

// A picture: one or more frames of the same size.
class Picture {
public:
    explicit Picture(std::string path) : path_(std::move(path)) {}
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    const std::string& path() const { return path_; }
    int width() const;
    int height() const;
    size_t FrameCount() const { return frames_.size(); }
    SDL_Surface* Frame(size_t i) const { return frames_.empty() ? nullptr : frames_[i % frames_.size()]; }
    void AddFrame(SDL_Surface* s) { frames_.push_back(s); }

private:
    std::string path_;
    std::vector<SDL_Surface*> frames_;
};

// A sound clip: its authored description and, once a playing backend asks, its samples.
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

// How a sprite is drawn: as it is, or flashed to a flat tint (the hurt flash).
class Material {
public:
    enum class Mode { Normal, Flash };
    Mode mode = Mode::Normal;
    Color tint{1, 1, 1, 1};
    std::string path;
};

// A template: a tree of objects with components, instantiated through the behaviour registry.
// Floors (.tmj Tiled maps) are templates too; they are converted to the same tree when loaded.
class Template {
public:
    Template(std::string path, std::string file, nlohmann::json root)
        : path_(std::move(path)), file_(std::move(file)), root_(std::move(root)) {}
    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }
    const nlohmann::json& root() const { return root_; }
    // Name of the template's root object.
    std::string name() const;

private:
    std::string path_, file_;
    nlohmann::json root_;
};

class Resources {
public:
    static Resources& Instance();

    // Roots searched in order; the built-in content folder is always last.
    void SetRoots(std::vector<std::filesystem::path> extraFirst);
    const std::vector<std::filesystem::path>& Roots() const { return roots_; }
    // The file for a resource path with one of these extensions, searched over the roots.
    std::optional<std::filesystem::path> Find(const std::string& path, std::initializer_list<const char*> exts) const;

    // These return null when the resource is missing or malformed; a malformed one is logged once.
    std::shared_ptr<Template> LoadTemplate(const std::string& path);
    std::shared_ptr<Picture> LoadPicture(const std::string& path);
    std::shared_ptr<AudioClip> LoadClip(const std::string& path);
    std::shared_ptr<Material> LoadMaterial(const std::string& path);

    // The same, but a missing or malformed resource throws ContentError (start-up checks).
    std::shared_ptr<Template> RequireTemplate(const std::string& path);
    std::shared_ptr<Picture> RequirePicture(const std::string& path);
    std::shared_ptr<AudioClip> RequireClip(const std::string& path);
    std::shared_ptr<Material> RequireMaterial(const std::string& path);

    // Reads and parses a JSON file; throws ContentError naming the file.
    static nlohmann::json ReadJsonFile(const std::filesystem::path& file);
    void ClearCache();

private:
    template <class T, class Loader>
    std::shared_ptr<T> Get(std::map<std::string, std::shared_ptr<T>>& cache, const std::string& path, bool require, Loader load);
    std::shared_ptr<Template> MakeTemplate(const std::string& path);
    std::shared_ptr<Picture> MakePicture(const std::string& path);
    std::shared_ptr<AudioClip> MakeClip(const std::string& path);
    std::shared_ptr<Material> MakeMaterial(const std::string& path);

    std::vector<std::filesystem::path> roots_;
    std::map<std::string, std::shared_ptr<Template>> templates_;
    std::map<std::string, std::shared_ptr<Picture>> pictures_;
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::map<std::string, std::shared_ptr<Material>> materials_;
    std::map<std::string, std::string> failed_;  // path -> reason, so each fault is logged once
};
