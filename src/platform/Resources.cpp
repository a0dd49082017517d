// Content loading and caching.
#include "platform/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/InputFile.h"
#include "platform/JsonFields.h"
#include "platform/JsonInput.h"
#include "platform/Log.h"
#include "platform/PixelArt.h"
#include "platform/TiledMap.h"
#include "platform/Utf8.h"
#include "BuildPaths.h"


namespace fs = std::filesystem;

// An installed game keeps its content in <prefix>/share/tower/content beside <prefix>/bin/tower;
// a game run from its build tree reads the source tree's content.
static const fs::path& BuiltInContentRoot() {
    // Worked out once, on first use. For a program in /opt/tower/bin the installed candidate is
    // /opt/tower/share/tower/content; it wins only if that directory exists, otherwise the path
    // set at build time stands.
    static const fs::path root = [] {
        fs::path found = TOWER_CONTENT_DIR;
        if (char* base = SDL_GetBasePath()) {
            fs::path installed = (fs::path(base) / ".." / "share" / "tower" / "content").lexically_normal();
            // SDL allocates the base path and leaves it to the caller to free.
            SDL_free(base);
            std::error_code ec;
            // With an error code, a directory that cannot be examined counts as absent instead of
            // throwing.
            if (fs::is_directory(installed, ec)) found = installed;
        }
        return found;
    }();
    return root;
}

// Makes sure there is a root to search even when SetRoots was never called.
Resources& Resources::Instance() {
    static Resources instance;
    if (instance.roots_.empty()) instance.roots_.push_back(BuiltInContentRoot());
    return instance;
}

// The given roots are searched before the built-in one, so their files override it. The cache is
// dropped because the same resource path may now lead to another file.
void Resources::SetRoots(std::vector<fs::path> extraFirst) {
    roots_ = std::move(extraFirst);
    roots_.push_back(BuiltInContentRoot());
    ClearCache();
}

// Drops cached templates under the prefix that nobody else holds: a use count of 1 is the cache's
// own reference. Templates in use stay, so later loads keep returning the same object. An empty
// prefix matches them all.
size_t Resources::ReleaseTemplates(std::string_view prefix) {
    size_t n = 0;
    for (auto it = templates_.begin(); it != templates_.end();) {
        if (it->first.starts_with(prefix) && it->second.use_count() == 1) {
            it = templates_.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

// Same rule as for templates; erasing the last reference runs the Picture destructor, which frees
// the surfaces.
size_t Resources::ReleasePictures() {
    size_t n = 0;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.use_count() == 1) {
            it = pictures_.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

// Objects still held elsewhere live on, but the next load builds a fresh one beside them. Clearing
// the failures lets a missing or broken resource be tried, and logged, again.
void Resources::ClearCache() {
    templates_.clear();
    pictures_.clear();
    clips_.clear();
    materials_.clear();
    failed_.clear();
}

std::optional<fs::path> Resources::Find(const std::string& path, std::initializer_list<const char*> exts) const {
    // A resource path is relative and never climbs out of its root.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) return std::nullopt;
    // Roots are the outer loop, so an earlier root wins whatever the extension; the order of
    // `exts` decides only within one root.
    for (const fs::path& root : roots_)
        for (const char* ext : exts) {
            fs::path p = root / (path + ext);
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) return p;
        }
    return std::nullopt;
}

std::string Resources::ReadTextFile(const fs::path& file) {
    std::string text, error;
    if (!ReadInputFile(file.string(), text, error)) {
        const std::string prefix = ValidUtf8(file.string()) + ": ";
        // ContentError receives the file as an argument of its own, so the name is cut from the
        // front of the message.
        if (error.starts_with(prefix)) error.erase(0, prefix.size());
        throw ContentError(file.string(), error);
    }
    return text;
}

nlohmann::json Resources::ReadJsonFile(const fs::path& file) {
    std::string error;
    std::optional<nlohmann::json> j = ParseJson(ReadTextFile(file), error);
    if (!j) {
        // Keeps the text from "parse error" on, dropping whatever the JSON library puts before it;
        // a message without those words is kept whole.
        size_t at = error.find("parse error");
        throw ContentError(file.string(), "invalid JSON (" + (at == std::string::npos ? error : error.substr(at)) + ")");
    }
    return std::move(*j);
}

// Holds only what the Load functions recorded; a failed Require throws and leaves no entry.
std::optional<std::string> Resources::Failure(const std::string& path) const {
    auto it = failed_.find(path);
    if (it == failed_.end()) return std::nullopt;
    return it->second;
}

// Shared by the Load and Require functions. The cache is asked first, then, unless `require` is
// set, the recorded failures, so a broken resource is not read again at every Load. Require
// ignores such a record and tries anew.
template <class T, class Loader>
std::shared_ptr<T> Resources::Get(std::map<std::string, std::shared_ptr<T>>& cache, const std::string& path, bool require, Loader load) {
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    if (!require)
        if (auto f = failed_.find(path); f != failed_.end()) return nullptr;
    try {
        std::shared_ptr<T> made = load(path);
        // Stored only once the loader has returned, so a loader that throws leaves no null entry
        // behind.
        cache[path] = made;
        return made;
    } catch (const ContentError& e) {
        if (require) throw;
        // emplace tells whether the entry is new, which keeps the log to one line per failed path.
        if (failed_.emplace(path, e.what()).second) Log::Write(e.what());
        return nullptr;
    } catch (const nlohmann::json::exception& e) {
        // A loader that met a member of the wrong type: still a fault of this one resource.
        ContentError ce(path, std::string("wrong type of a member (") + e.what() + ")");
        if (require) throw ce;
        if (failed_.emplace(path, ce.what()).second) Log::Write(ce.what());
        return nullptr;
    }
}

// A .json in any root is preferred to a .tmj, since all roots are searched for the first before
// the second is looked for.
std::shared_ptr<Template> Resources::MakeTemplate(const std::string& path) {
    if (auto f = Find(path, {".json"})) {
        nlohmann::json j = ReadJsonFile(*f);
        if (!j.is_object()) throw ContentError(f->string(), "a template must be a JSON object");
        return std::make_shared<Template>(path, f->string(), std::move(j));
    }
    if (auto f = Find(path, {".tmj"})) {
        nlohmann::json map = ReadJsonFile(*f);
        // Caught here so that the error names the map file; the handler in Get knows only the
        // resource path.
        try {
            return std::make_shared<Template>(path, f->string(), ConvertTiledMap(map, *f));
        } catch (const nlohmann::json::exception& e) {
            throw ContentError(f->string(), std::string("wrong type of a member (") + e.what() + ")");
        }
    }
    throw ContentError(path, "no such template");
}

// The text form is looked for in all roots before PNG. Both end up as RGBA32 surfaces, so drawing
// code meets one format; a PNG always gives a single frame.
std::shared_ptr<Picture> Resources::MakePicture(const std::string& path) {
    if (auto f = Find(path, {".txt"})) {
        std::string error;
        std::vector<SDL_Surface*> frames = LoadPixelArtFrames(ReadTextFile(*f), error);
        if (frames.empty()) throw ContentError(f->string(), error.empty() ? "no picture" : error);
        auto pic = std::make_shared<Picture>(path);
        // From here the Picture owns the surfaces and frees them in its destructor.
        for (SDL_Surface* s : frames) pic->AddFrame(s);
        return pic;
    }
    if (auto f = Find(path, {".png"})) {
        SDL_Surface* s = IMG_Load(f->string().c_str());
        if (!s) throw ContentError(f->string(), std::string("cannot be read as PNG: ") + IMG_GetError());
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        // The conversion made a new surface or failed; either way the original is finished with,
        // so it is freed before the result is checked.
        SDL_FreeSurface(s);
        if (!rgba) throw ContentError(f->string(), "cannot be converted");
        auto pic = std::make_shared<Picture>(path);
        pic->AddFrame(rgba);
        return pic;
    }
    throw ContentError(path, "no such picture");
}

std::shared_ptr<AudioClip> Resources::MakeClip(const std::string& path) {
    auto f = Find(path, {".json"});
    if (!f) throw ContentError(path, "no such sound clip");
    nlohmann::json j = ReadJsonFile(*f);
    if (!j.is_object()) throw ContentError(f->string(), "a sound clip must be a JSON object");
    size_t slash = path.rfind('/');
    // The clip is named by the last part of its path: "Sound/Hit" becomes "Hit", and a path
    // without a slash is used whole.
    return std::make_shared<AudioClip>(slash == std::string::npos ? path : path.substr(slash + 1), std::move(j));
}

std::shared_ptr<Material> Resources::MakeMaterial(const std::string& path) {
    auto f = Find(path, {".json"});
    if (!f) throw ContentError(path, "no such material");
    nlohmann::json j = ReadJsonFile(*f);
    if (!j.is_object()) throw ContentError(f->string(), "a material must be a JSON object");
    auto m = std::make_shared<Material>();
    m->path = path;
    // A missing mode means normal. A value that is not a string makes the JSON library throw,
    // which Get turns into a ContentError.
    std::string mode = j.value("mode", "normal");
    if (mode == "flash") m->mode = Material::Mode::Flash;
    else if (mode != "normal") throw ContentError(f->string(), "mode: expected \"normal\" or \"flash\"");
    // A local holder with VisitFields lets FromJson fill the tint, as Material has no such method;
    // mode is handled by hand above.
    struct Fields {
        Color tint{1, 1, 1, 1};
        void VisitFields(FieldVisitor& v) { v.Field("tint", tint); }
    } fields;
    auto problems = FromJson(j, fields);
    // Only the first problem is reported.
    if (!problems.empty()) throw ContentError(f->string(), problems.front());
    m->tint = fields.tint;
    return m;
}

// The Load functions return null on failure and log it once.
std::shared_ptr<Template> Resources::LoadTemplate(const std::string& p) { return Get(templates_, p, false, [this](auto& s) { return MakeTemplate(s); }); }
std::shared_ptr<Picture> Resources::LoadPicture(const std::string& p) { return Get(pictures_, p, false, [this](auto& s) { return MakePicture(s); }); }
std::shared_ptr<AudioClip> Resources::LoadClip(const std::string& p) { return Get(clips_, p, false, [this](auto& s) { return MakeClip(s); }); }
std::shared_ptr<Material> Resources::LoadMaterial(const std::string& p) { return Get(materials_, p, false, [this](auto& s) { return MakeMaterial(s); }); }
// The Require functions throw ContentError instead, for callers that cannot go on without the
// resource.
std::shared_ptr<Template> Resources::RequireTemplate(const std::string& p) { return Get(templates_, p, true, [this](auto& s) { return MakeTemplate(s); }); }
std::shared_ptr<Picture> Resources::RequirePicture(const std::string& p) { return Get(pictures_, p, true, [this](auto& s) { return MakePicture(s); }); }
std::shared_ptr<AudioClip> Resources::RequireClip(const std::string& p) { return Get(clips_, p, true, [this](auto& s) { return MakeClip(s); }); }
std::shared_ptr<Material> Resources::RequireMaterial(const std::string& p) { return Get(materials_, p, true, [this](auto& s) { return MakeMaterial(s); }); }

// An empty path means no asset and counts as success, clearing whatever was held. False is
// returned only when a named picture cannot be loaded; the other three specialisations follow the
// same rule.
template <>
bool AssetRef<Picture>::Load(Resources& r) {
    asset = path.empty() ? nullptr : r.LoadPicture(path);
    return path.empty() || asset;
}
template <>
bool AssetRef<AudioClip>::Load(Resources& r) {
    asset = path.empty() ? nullptr : r.LoadClip(path);
    return path.empty() || asset;
}
template <>
bool AssetRef<Template>::Load(Resources& r) {
    asset = path.empty() ? nullptr : r.LoadTemplate(path);
    return path.empty() || asset;
}
template <>
bool AssetRef<Material>::Load(Resources& r) {
    asset = path.empty() ? nullptr : r.LoadMaterial(path);
    return path.empty() || asset;
}
template <>
const char* AssetRef<Picture>::Kind() const { return "picture"; }
template <>
const char* AssetRef<AudioClip>::Kind() const { return "clip"; }
template <>
const char* AssetRef<Template>::Kind() const { return "template"; }
template <>
const char* AssetRef<Material>::Kind() const { return "material"; }
