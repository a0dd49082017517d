// Loading of authored content by resource path: "UI/Panel/GamePanel" -> <root>/UI/Panel/GamePanel.json.
// Content roots are searched in order (a root given on the command line comes before the
// built-in one). Every kind is cached after its first load.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/AssetRef.h"
#include "platform/AudioClip.h"
#include "platform/ContentError.h"
#include "platform/Material.h"
#include "platform/Picture.h"
#include "platform/Template.h"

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
    // The whole text of a content file (bounded, regular files only); throws ContentError.
    static std::string ReadTextFile(const std::filesystem::path& file);
    // Why the resource at `path` failed to load, when it did: the message names its own file.
    std::optional<std::string> Failure(const std::string& path) const;
    void ClearCache();
    // Drops the cached templates under `prefix` that nothing else holds (a floor left behind is
    // read again from its file if it is ever wanted); how many went.
    size_t ReleaseTemplates(std::string_view prefix);
    // Drops the cached pictures no live object shows; how many went.
    size_t ReleasePictures();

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
