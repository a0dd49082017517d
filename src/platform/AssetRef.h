// References written as text in content and save files: to a resource (picture, sound clip,
// template, material) by resource path, or to an object of the same template by slash path.
#pragma once
#include <memory>
#include <string>

#include "platform/FieldVisitor.h"
#include "platform/WeakRef.h"

class Resources;
class GameObject;

// A resource reference that knows how to load what it names.
struct AssetRefBase : RefBase {
    // Loads `path` (empty path: nothing); false when the resource is missing or of another kind.
    virtual bool Load(Resources& res) = 0;
    virtual const char* Kind() const = 0;
};

template <class T>
struct AssetRef : AssetRefBase {
    std::shared_ptr<T> asset;
    T* get() const { return asset.get(); }
    explicit operator bool() const { return asset != nullptr; }
    bool Load(Resources& res) override;  // defined in Resources.h for each kind
    const char* Kind() const override;
};

// An object inside the same template, resolved after the template is built.
struct ObjectRef : RefBase {
    WeakRef<GameObject> target;
    GameObject* get() const { return target.get(); }
};

class Picture;
class AudioClip;
class Template;
class Material;
using PictureRef = AssetRef<Picture>;
using ClipRef = AssetRef<AudioClip>;
using TemplateRef = AssetRef<Template>;
using MaterialRef = AssetRef<Material>;

// Each kind loads through Resources (defined in Resources.cpp).
template <> bool AssetRef<Picture>::Load(Resources& res);
template <> bool AssetRef<AudioClip>::Load(Resources& res);
template <> bool AssetRef<Template>::Load(Resources& res);
template <> bool AssetRef<Material>::Load(Resources& res);
template <> const char* AssetRef<Picture>::Kind() const;
template <> const char* AssetRef<AudioClip>::Kind() const;
template <> const char* AssetRef<Template>::Kind() const;
template <> const char* AssetRef<Material>::Kind() const;
