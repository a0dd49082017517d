// Template instantiation through the behaviour registry.
#include "platform/Instantiate.h"

#include <map>

#include "platform/JsonFields.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/World.h"

namespace {

// Resolves the references of one behaviour once its template's tree exists.
class ResolveVisitor final : public RefFieldVisitor {
public:
    ResolveVisitor(GameObject* root, std::vector<std::string>& problems, std::string where)
        : root_(root), problems_(problems), where_(std::move(where)) {}
    void Field(const char* name, RefBase& ref) override {
        if (auto* o = dynamic_cast<ObjectRef*>(&ref)) {
            if (o->path.empty()) o->target = nullptr;
            else if (o->path == ".") o->target = root_;
            else if (GameObject* found = root_->Find(o->path)) o->target = found;
            else problems_.push_back(where_ + name + ": no object \"" + o->path + "\" in the template");
        } else if (auto* a = dynamic_cast<AssetRefBase*>(&ref)) {
            if (!a->Load(Resources::Instance())) {
                // A resource that exists but is broken is named first, with its own fault; the
                // template that uses it only says where from.
                if (auto why = Resources::Instance().Failure(a->path); why && !why->starts_with(a->path + ": "))
                    problems_.push_back(*why + " (used by " + where_ + name + ")");
                else
                    problems_.push_back(where_ + name + ": no " + a->Kind() + " \"" + a->path + "\"");
            }
        }
    }
private:
    GameObject* root_;
    std::vector<std::string>& problems_;
    std::string where_;
};

struct Builder {
    World& world;
    std::vector<std::string>& problems;
    std::string file;
    std::vector<std::pair<Behaviour*, std::string>> made;  // components of this template, to resolve
    int depth = 0;

    void Problem(const std::string& where, const std::string& what) { problems.push_back(file + ": " + where + what); }

    static Vec2 ReadVec2(const nlohmann::json& j, Vec2 def) {
        if (j.is_array() && j.size() >= 2 && j[0].is_number() && j[1].is_number()) return {j[0].get<float>(), j[1].get<float>()};
        return def;
    }

    void ApplyPlacement(GameObject& obj, const nlohmann::json& node, const std::string& where) {
        if (auto it = node.find("name"); it != node.end()) {
            if (it->is_string()) obj.name = it->get<std::string>();
            else Problem(where, "name: expected text");
        }
        if (auto it = node.find("active"); it != node.end()) {
            if (it->is_boolean()) obj.SetActive(it->get<bool>());
            else Problem(where, "active: expected true or false");
        }
        struct Place {
            Vec3 pos, scale{1, 1, 1};
            float rotation = 0, alpha = 1;
            void VisitFields(FieldVisitor& v) {
                v.Field("pos", pos);
                v.Field("scale", scale);
                v.Field("rotation", rotation);
                v.Field("alpha", alpha);
            }
        } place{obj.localPosition, obj.localScale, obj.localRotation, obj.alpha};
        for (auto& p : FromJson(node, place)) Problem(where, p);
        obj.localPosition = place.pos;
        obj.localScale = place.scale;
        obj.localRotation = place.rotation;
        obj.alpha = place.alpha;
        if (auto it = node.find("rect"); it != node.end()) {
            if (!it->is_object()) {
                Problem(where, "rect: expected an object");
                return;
            }
            if (!obj.rect) obj.rect = std::make_unique<UiRect>();
            UiRect& r = *obj.rect;
            struct RectFields {
                UiRect& r;
                Vec2 anchor{-1, -1};
                void VisitFields(FieldVisitor& v) {
                    v.Field("anchor", anchor);
                    v.Field("anchorMin", r.anchorMin);
                    v.Field("anchorMax", r.anchorMax);
                    v.Field("pivot", r.pivot);
                    v.Field("pos", r.pos);
                    v.Field("size", r.size);
                }
            } rf{r};
            if (it->contains("anchor")) {
                rf.anchor = ReadVec2((*it)["anchor"], {0.5f, 0.5f});
                r.anchorMin = r.anchorMax = rf.anchor;
            }
            for (auto& p : FromJson(*it, rf)) Problem(where, "rect." + p);
        }
    }

    std::unique_ptr<GameObject> Node(const nlohmann::json& node, const std::string& where) {
        if (!node.is_object()) {
            Problem(where, "expected an object node");
            return world.NewDetached("?");
        }
        std::unique_ptr<GameObject> obj;
        bool nested = false;
        if (auto it = node.find("template"); it != node.end()) {
            std::shared_ptr<Template> t;
            if (!it->is_string()) Problem(where, "template: expected a resource path");
            else if (depth >= 16) Problem(where, "template: nested too deep");
            else if (!(t = Resources::Instance().LoadTemplate(it->get<std::string>()))) {
                const std::string& ref = it->get<std::string>();
                if (auto why = Resources::Instance().Failure(ref); why && !why->starts_with(ref + ": "))
                    problems.push_back(*why + " (used by " + file + ": " + where + "template)");
                else
                    Problem(where, "template: no template \"" + ref + "\"");
            }
            if (!t) return world.NewDetached("?");
            Builder inner{world, problems, t->file(), {}, depth + 1};
            obj = inner.Build(t->root());
            obj->templatePath = t->path();
            nested = true;
        } else {
            obj = world.NewDetached("GameObject");
        }
        ApplyPlacement(*obj, node, where);
        std::string here = where.empty() ? obj->name : where;
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) Problem(here, ".components: expected an array");
            else
                for (size_t i = 0; i < it->size(); ++i) {
                    const nlohmann::json& c = (*it)[i];
                    std::string cw = here + ".components[" + std::to_string(i) + "]";
                    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                        Problem(cw, ": expected an object with a \"type\"");
                        continue;
                    }
                    std::string type = c["type"].get<std::string>();
                    std::unique_ptr<Behaviour> b = Registry::Create(type);
                    if (!b) {
                        Problem(cw, ": unknown component type \"" + type + "\"");
                        continue;
                    }
                    // "type" names the class; a field of that name is given in "fields".
                    nlohmann::json own = c;
                    own.erase("type");
                    nlohmann::json extra;
                    if (auto f = own.find("fields"); f != own.end() && f->is_object()) {
                        extra = *f;
                        own.erase(f);
                    }
                    for (auto& p : FromJson(own, *b)) Problem(cw + ".", p);
                    if (extra.is_object())
                        for (auto& p : FromJson(extra, *b)) Problem(cw + ".fields.", p);
                    made.emplace_back(b.get(), cw + ".");
                    obj->AddBehaviour(std::move(b));  // detached: creation steps wait for adoption
                }
        }
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) Problem(here, ".children: expected an array");
            else
                for (size_t i = 0; i < it->size(); ++i)
                    world.Adopt(Node((*it)[i], here + "/" + std::to_string(i) + ":"), obj.get());
        }
        // "fields" sets values on a nested template root's components (floor object properties);
        // its references resolve from that root, once the children above are in place.
        if (auto f = node.find("fields"); nested && f != node.end()) {
            if (!f->is_object()) Problem(where, "fields: expected an object");
            else
                for (size_t i = 0; i < obj->BehaviourCount(); ++i) {
                    Behaviour* b = obj->BehaviourAt(i);
                    for (auto& p : FromJson(*f, *b)) Problem(here, ".fields." + p);
                    ResolveVisitor rv(obj.get(), problems, file + ": " + here + ".fields.");
                    b->VisitFields(rv);
                }
        }
        return obj;
    }

    std::unique_ptr<GameObject> Build(const nlohmann::json& root) {
        std::unique_ptr<GameObject> tree = Node(root, "");
        for (auto& [b, where] : made) {
            ResolveVisitor rv(tree.get(), problems, file + ": " + where);
            b->VisitFields(rv);
        }
        return tree;
    }
};

}  // namespace

BuildResult BuildTemplate(World& world, const Template& t) {
    BuildResult r;
    Builder b{world, r.problems, t.file(), {}, 0};
    r.tree = b.Build(t.root());
    if (r.tree->templatePath.empty()) r.tree->templatePath = t.path();
    return r;
}

GameObject* Instantiate(World& world, const Template* t, GameObject* parent) {
    if (!t) return nullptr;
    BuildResult r = BuildTemplate(world, *t);
    for (auto& p : r.problems) Log::Write(p);
    return world.Adopt(std::move(r.tree), parent);
}

std::vector<std::string> CheckTemplate(const Template& t) {
    World scratch;
    BuildResult r = BuildTemplate(scratch, t);
    return r.problems;
}

namespace {

// Collects the reference fields of a behaviour in visit order.
class RefCollector final : public RefFieldVisitor {
public:
    std::vector<RefBase*> refs;
    void Field(const char*, RefBase& r) override { refs.push_back(&r); }
};

// Field values of the original's behaviours, kept while one original is copied many times.
using FieldCache = std::map<const Behaviour*, nlohmann::json>;

std::unique_ptr<GameObject> CopyTree(World& world, const GameObject& o, std::vector<std::pair<const Behaviour*, Behaviour*>>& pairs,
                                     FieldCache& cache) {
    std::unique_ptr<GameObject> c = world.NewDetached(o.name);
    c->templatePath = o.templatePath;
    c->SetActive(o.activeSelf());
    c->localPosition = o.localPosition;
    c->localScale = o.localScale;
    c->localRotation = o.localRotation;
    c->alpha = o.alpha;
    if (o.rect) c->rect = std::make_unique<UiRect>(*o.rect);
    for (size_t i = 0; i < o.BehaviourCount(); ++i) {
        Behaviour* b = o.BehaviourAt(i);
        if (!b || b->IsDestroyed()) continue;
        std::unique_ptr<Behaviour> copy = Registry::Create(b->TypeName());
        if (!copy) continue;  // only registered classes can be copied
        auto cached = cache.find(b);
        if (cached == cache.end()) cached = cache.emplace(b, nlohmann::json(ToJson(*b))).first;
        FromJson(cached->second, *copy);
        copy->SetEnabled(b->enabled());
        pairs.emplace_back(b, copy.get());
        c->AddBehaviour(std::move(copy));
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) world.Adopt(CopyTree(world, *o.Child(i), pairs, cache), c.get());
    return c;
}

GameObject* CloneOne(World& world, const GameObject& original, GameObject* parent, FieldCache& cache);

}  // namespace

GameObject* Clone(World& world, const GameObject& original, GameObject* parent) {
    std::vector<GameObject*> one = CloneMany(world, original, parent, 1);
    return one.front();
}

std::vector<GameObject*> CloneMany(World& world, const GameObject& original, GameObject* parent, size_t count) {
    FieldCache cache;
    std::vector<GameObject*> out;
    for (size_t n = 0; n < count; ++n) out.push_back(CloneOne(world, original, parent, cache));
    return out;
}

namespace {
GameObject* CloneOne(World& world, const GameObject& original, GameObject* parent, FieldCache& cache) {
    std::vector<std::pair<const Behaviour*, Behaviour*>> pairs;
    std::unique_ptr<GameObject> tree = CopyTree(world, original, pairs, cache);
    for (auto& [from, to] : pairs) {
        RefCollector a, b;
        const_cast<Behaviour*>(from)->VisitFields(a);
        to->VisitFields(b);
        for (size_t i = 0; i < a.refs.size() && i < b.refs.size(); ++i) {
            if (auto* src = dynamic_cast<ObjectRef*>(a.refs[i])) {
                auto* dst = dynamic_cast<ObjectRef*>(b.refs[i]);
                GameObject* target = src->get();
                if (!dst || !target) continue;
                if (target == &original) dst->target = tree.get();
                else if (target->IsDescendantOf(&original)) dst->target = tree->Find(target->PathFrom(&original));
                else dst->target = target;
            } else if (auto* asset = dynamic_cast<AssetRefBase*>(b.refs[i])) {
                asset->Load(Resources::Instance());
            }
        }
    }
    return world.Adopt(std::move(tree), parent);
}
}  // namespace
