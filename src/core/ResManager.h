// Loading of templates and materials (and pictures and clips) by resource path.
#pragma once
#include <memory>
#include <string>

#include "platform/Resources.h"

class ResManager {
public:
    // The resource at `path` as kind T (Template, Material, Picture, AudioClip), or null when it
    // is missing or malformed.
    template <class T>
    static std::shared_ptr<T> LoadObj(const std::string& path);
};

template <>
inline std::shared_ptr<Template> ResManager::LoadObj<Template>(const std::string& path) { return Resources::Instance().LoadTemplate(path); }
template <>
inline std::shared_ptr<Material> ResManager::LoadObj<Material>(const std::string& path) { return Resources::Instance().LoadMaterial(path); }
template <>
inline std::shared_ptr<Picture> ResManager::LoadObj<Picture>(const std::string& path) { return Resources::Instance().LoadPicture(path); }
template <>
inline std::shared_ptr<AudioClip> ResManager::LoadObj<AudioClip>(const std::string& path) { return Resources::Instance().LoadClip(path); }
