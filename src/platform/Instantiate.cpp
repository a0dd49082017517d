// Template instantiation through the behaviour registry.
#include "platform/Instantiate.h"

#include <algorithm>
#include <unordered_map>

#include "platform/FieldTape.h"

#include "platform/JsonFields.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/World.h"

namespace {

// Resolves the references of one behaviour once its template's tree exists.
class ResolveVisitor final : public RefFieldVisitor {
public:
    // Object paths are looked up from `root`, not from the object that carries the behaviour.
    // `where` is put right before the field name, so it must bring its own separator, such as a
    // final dot.
    ResolveVisitor(GameObject* root, std::vector<std::string>& problems, std::string where)
        : root_(root), problems_(problems), where_(std::move(where)) {}
    // An empty path gives null and "." the root itself. A path that leads nowhere leaves the
    // target as it was and adds a problem, so the remaining fields are still resolved.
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

// Builds the tree of one template and gathers problems instead of stopping at the first. A nested
// template gets its own Builder, with its own `file` and `made` but the same `problems`, so its
// references resolve from its own root and its messages name its own file.
struct Builder {
    World& world;
    std::vector<std::string>& problems;
    std::string file;
    std::vector<std::pair<Behaviour*, std::string>> made;  // components of this template, to resolve
    int depth = 0;

    void Problem(const std::string& where, const std::string& what) { problems.push_back(file + ": " + where + what); }

    // Elements after the second are ignored; anything without two leading numbers gives `def`.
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
        // Starts from the object's present values, because all four are written back below whether
        // or not the node names them.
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
            // A rect that came with a nested template is edited in place. Unlike Place above,
            // RectFields writes straight into the object's rect.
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
            // `anchor` sets both corners at once and comes before FromJson, so anchorMin or
            // anchorMax in the same rect can still override it: anchor [0, 1] with anchorMax [1,
            // 1] ends as (0, 1) and (1, 1). A malformed anchor counts as (0.5, 0.5).
            if (it->contains("anchor")) {
                rf.anchor = ReadVec2((*it)["anchor"], {0.5f, 0.5f});
                r.anchorMin = r.anchorMax = rf.anchor;
            }
            for (auto& p : FromJson(*it, rf)) Problem(where, "rect." + p);
        }
    }

    // Makes one object with its subtree in a fixed order: the object or its nested template,
    // placement, components, children, then "fields". A node that cannot be built gives a detached
    // object named "?", so the caller can adopt the result like any other.
    std::unique_ptr<GameObject> Node(const nlohmann::json& node, const std::string& where) {
        if (!node.is_object()) {
            Problem(where, "expected an object node");
            return world.NewDetached("?");
        }
        std::unique_ptr<GameObject> obj;
        bool nested = false;
        if (auto it = node.find("template"); it != node.end()) {
            std::shared_ptr<Template> t;
            // The outermost template has depth 0, so templates nest at most 16 levels below it.
            // This also ends a template that names itself, directly or through others.
            if (!it->is_string()) Problem(where, "template: expected a resource path");
            else if (depth >= 16) Problem(where, "template: nested too deep");
            else if (!(t = Resources::Instance().LoadTemplate(it->get<std::string>()))) {
                const std::string& ref = it->get<std::string>();
                // A reason that begins with the template's own path is replaced by the plain
                // message below; any other reason is passed on whole, with the place of use at its
                // end.
                if (auto why = Resources::Instance().Failure(ref); why && !why->starts_with(ref + ": "))
                    problems.push_back(*why + " (used by " + file + ": " + where + "template)");
                else
                    Problem(where, "template: no template \"" + ref + "\"");
            }
            // The rest of the node is skipped too: placement, components and children.
            if (!t) return world.NewDetached("?");
            Builder inner{world, problems, t->file(), {}, depth + 1};
            // Build resolves the nested template's references before this node adds components or
            // children, so paths inside that template reach only its own objects.
            obj = inner.Build(t->root());
            // Replaces a path the object may already have from a template nested deeper, so the
            // one this node names wins.
            obj->templatePath = t->path();
            nested = true;
        } else {
            obj = world.NewDetached("GameObject");
        }
        ApplyPlacement(*obj, node, where);
        // Only the root has an empty `where`; it goes by its name, read after placement has set
        // it. The first component of the second child of "Root" is reported as
        // "Root/1:.components[0]".
        std::string here = where.empty() ? obj->name : where;
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) Problem(here, ".components: expected an array");
            else
                for (size_t i = 0; i < it->size(); ++i) {
                    const nlohmann::json& c = (*it)[i];
                    std::string cw = here + ".components[" + std::to_string(i) + "]";
                    // A broken or unknown component is reported and skipped; those after it are
                    // still made.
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
                    // Only an object under "fields" is split off. Any other value stays in `own`
                    // and is read as a field of that name.
                    if (auto f = own.find("fields"); f != own.end() && f->is_object()) {
                        extra = *f;
                        own.erase(f);
                    }
                    // Direct keys are applied before those in "fields", so for a name given in
                    // both, the value in "fields" comes last.
                    for (auto& p : FromJson(own, *b)) Problem(cw + ".", p);
                    if (extra.is_object())
                        for (auto& p : FromJson(extra, *b)) Problem(cw + ".fields.", p);
                    // Its references may name objects not made yet, so it is only noted here. The
                    // pointer stays good because AddBehaviour takes over ownership without moving
                    // the behaviour itself.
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
                    // Each component of the root is offered the whole "fields" object, including
                    // those this node added above.
                    Behaviour* b = obj->BehaviourAt(i);
                    for (auto& p : FromJson(*f, *b)) Problem(here, ".fields." + p);
                    // This visit covers the references that "fields" did not name as well.
                    // Components this node added are visited again at the end of Build, from the
                    // root of this file's tree.
                    ResolveVisitor rv(obj.get(), problems, file + ": " + here + ".fields.");
                    b->VisitFields(rv);
                }
        }
        return obj;
    }

    // Works in two passes, since a path may point forward to an object made later: Node creates
    // everything, then the references in `made` are resolved from the finished root.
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
    // The builder writes into `r.problems` by reference, so `r` has to outlive it.
    Builder b{world, r.problems, t.file(), {}, 0};
    r.tree = b.Build(t.root());
    // A root that is itself a nested template already carries that template's path and keeps it.
    if (r.tree->templatePath.empty()) r.tree->templatePath = t.path();
    return r;
}

// A null template gives null. Problems in a present one are only logged, and the tree is adopted
// with whatever could be built.
GameObject* Instantiate(World& world, const Template* t, GameObject* parent) {
    if (!t) return nullptr;
    BuildResult r = BuildTemplate(world, *t);
    for (auto& p : r.problems) Log::Write(p);
    return world.Adopt(std::move(r.tree), parent);
}

std::vector<std::string> CheckTemplate(const Template& t) {
    // Declared before the result, so the tree is destroyed while its world still exists. The tree
    // is not adopted, so creation steps do not run.
    World scratch;
    BuildResult r = BuildTemplate(scratch, t);
    return r.problems;
}

namespace {

// Collects the reference fields of a behaviour in visit order.
class RefCollector final : public RefFieldVisitor {
public:
    // These point into the visited behaviour and are good only while it lives.
    std::vector<RefBase*> refs;
    void Field(const char*, RefBase& r) override { refs.push_back(&r); }
};

// What a copy does with its i-th reference field, worked out once from the original.
struct RefFix {
    enum Kind { Leave, Node, Outside, Asset } kind = Leave;
    size_t node = 0;                // Node: the copied object, by its place in the copy order
    GameObject* outside = nullptr;  // Outside: an object outside the copied tree, shared
};

// One behaviour of the original. The prototype is what the text form of the original's fields
// gives a new behaviour of its class (the copy's values, exactly as a template or save would
// carry them); copies take the prototype's values from its tape.
struct PlanBehaviour {
    const Behaviour* original = nullptr;
    const Registry::Factory* factory = nullptr;
    nlohmann::json fields;  // for a class whose visit the tape cannot follow
    std::unique_ptr<Behaviour> prototype;
    FieldTape tape;
    std::vector<RefFix> fixes;
};

struct PlanNode {
    const GameObject* original = nullptr;
    size_t parent = 0;  // place of the parent in the copy order (the root: itself)
    // The node's behaviours are one unbroken range of the plan's flat list, because Add records
    // them before it goes down to the children.
    size_t firstBehaviour = 0, behaviourCount = 0;
};

// The original's tree flattened in copy order (parents before children, children in order).
class ClonePlan {
public:
    // Fixes must wait until Add has walked the whole tree: a target counts as inside only if
    // index_ already holds it, and it may come later in the order.
    ClonePlan(const GameObject& original) : original_(original) {
        Add(original, 0);
        for (PlanBehaviour& b : behaviours_) Fixes(b);
    }

    // One copy, detached; `last`: the prototypes themselves go into it.
    std::unique_ptr<GameObject> Copy(World& world, bool last) {
        made_.assign(nodes_.size(), nullptr);
        found_.clear();
        fixed_.clear();
        std::unique_ptr<GameObject> root;
        for (size_t i = 0; i < nodes_.size(); ++i) {
            const PlanNode& n = nodes_[i];
            // Name, placement and rect are read from the original at each copy, while behaviour
            // fields come from the plan made earlier.
            const GameObject& o = *n.original;
            std::unique_ptr<GameObject> c = world.NewDetached(o.name);
            c->templatePath = o.templatePath;
            c->SetActive(o.activeSelf());
            c->localPosition = o.localPosition;
            c->localScale = o.localScale;
            c->localRotation = o.localRotation;
            c->alpha = o.alpha;
            if (o.rect) c->rect = std::make_unique<UiRect>(*o.rect);
            c->ReserveChildren(o.ChildCount());
            for (size_t k = n.firstBehaviour; k < n.firstBehaviour + n.behaviourCount; ++k) {
                PlanBehaviour& pb = behaviours_[k];
                const bool wantRefs = !pb.fixes.empty();
                const size_t from = found_.size();
                std::unique_ptr<Behaviour> copy;
                bool collected = false;
                if (last) {
                    // Saves creating one more behaviour, but leaves the plan without prototypes,
                    // so a copy with `last` set must be the final one.
                    copy = std::move(pb.prototype);
                } else {
                    copy = (*pb.factory)();
                    collected = pb.tape.Play(*copy, wantRefs ? &found_ : nullptr);
                    if (!collected) {
                        // A failed replay may leave references into the abandoned behaviour in
                        // found_. They are dropped before it is replaced by a fresh one filled
                        // from the JSON fields.
                        found_.resize(from);
                        copy = (*pb.factory)();
                        FromJson(pb.fields, *copy);
                    }
                }
                if (wantRefs) {
                    if (!collected) {
                        // Only a successful replay gathers references on the way; a moved
                        // prototype or a copy filled from JSON has to be visited for them.
                        RefCollector rc;
                        copy->VisitFields(rc);
                        found_.insert(found_.end(), rc.refs.begin(), rc.refs.end());
                    }
                    // Kept as positions, not pointers, because found_ may regrow as later
                    // behaviours add to it.
                    fixed_.push_back({&pb, from, found_.size()});
                }
                copy->SetEnabled(pb.original->enabled());
                c->AddBehaviour(std::move(copy));
            }
            // Noted before `c` is moved away. Parents come first in nodes_, so the parent's entry
            // is already set when a child is adopted into it.
            made_[i] = c.get();
            if (i == 0) root = std::move(c);
            else world.Adopt(std::move(c), made_[n.parent]);
        }
        // Runs only when all objects of the copy exist, since a reference may point to a later
        // one. The i-th fix belongs to the i-th reference, and the second bound stops at the end
        // of this behaviour's range.
        for (const Fixed& f : fixed_)
            for (size_t i = 0; i < f.pb->fixes.size() && f.from + i < f.to; ++i) {
                const RefFix& fix = f.pb->fixes[i];
                RefBase* ref = found_[f.from + i];
                if (fix.kind == RefFix::Asset) {
                    if (auto* asset = dynamic_cast<AssetRefBase*>(ref)) asset->Load(Resources::Instance());
                } else if (fix.kind != RefFix::Leave) {
                    if (auto* dst = dynamic_cast<ObjectRef*>(ref)) dst->target = fix.kind == RefFix::Node ? made_[fix.node] : fix.outside;
                }
            }
        return root;
    }

private:
    // Numbers the tree depth first. A root A with children B and D, and C under B, gives A 0, B 1,
    // C 2, D 3, with parents 0, 0, 1, 0.
    void Add(const GameObject& o, size_t parent) {
        // This is the place `n` will get: no other node is added before it is pushed below.
        const size_t self = nodes_.size();
        index_.emplace(&o, self);
        PlanNode n{&o, parent, behaviours_.size(), 0};
        for (size_t i = 0; i < o.BehaviourCount(); ++i) {
            Behaviour* b = o.BehaviourAt(i);
            if (!b || b->IsDestroyed()) continue;
            const Registry::Factory* factory = Registry::Find(b->TypeName());
            if (!factory) continue;  // only registered classes can be copied
            PlanBehaviour pb;
            pb.original = b;
            pb.factory = factory;
            pb.fields = nlohmann::json(ToJson(*b));
            pb.prototype = (*factory)();
            FromJson(pb.fields, *pb.prototype);
            // Has to follow FromJson, as the tape takes the values the prototype holds at this
            // moment.
            pb.tape = FieldTape::Record(*pb.prototype);
            behaviours_.push_back(std::move(pb));
            ++n.behaviourCount;
        }
        nodes_.push_back(n);
        for (size_t i = 0; i < o.ChildCount(); ++i) Add(*o.Child(i), self);
    }

    // References to objects inside the original point at the copies; others stay; resources
    // named by a copy are loaded.
    void Fixes(PlanBehaviour& pb) {
        RefCollector from, to;
        // VisitFields is not const, hence the cast; the collector only notes addresses.
        const_cast<Behaviour*>(pb.original)->VisitFields(from);
        pb.prototype->VisitFields(to);
        // References are paired by visit order, so if the counts differ only the common leading
        // part is handled.
        const size_t n = std::min(from.refs.size(), to.refs.size());
        pb.fixes.resize(n);
        bool any = false;
        for (size_t i = 0; i < n; ++i) {
            RefFix& f = pb.fixes[i];
            if (auto* src = dynamic_cast<ObjectRef*>(from.refs[i])) {
                GameObject* target = src->get();
                // A null target stays at Leave, and the copy keeps what its fields gave it.
                if (!target || !dynamic_cast<ObjectRef*>(to.refs[i])) continue;
                // If the target is the object at place 2, each copy's reference will point to its
                // own made_[2].
                if (auto it = index_.find(target); it != index_.end()) {
                    f.kind = RefFix::Node;
                    f.node = it->second;
                } else {
                    f.kind = RefFix::Outside;
                    f.outside = target;
                }
                any = true;
            } else if (dynamic_cast<AssetRefBase*>(to.refs[i])) {
                f.kind = RefFix::Asset;
                any = true;
            }
        }
        // An empty list tells Copy that it need not collect this behaviour's references.
        if (!any) pb.fixes.clear();
    }

    // The reference fields of one behaviour's copy: found_[from, to).
    struct Fixed {
        // Points into behaviours_, which no longer grows once the constructor is done.
        PlanBehaviour* pb;
        size_t from, to;
    };

    // The plan also holds raw pointers to the original's objects and behaviours, so these must
    // stay alive until the last copy is made.
    const GameObject& original_;
    std::vector<PlanNode> nodes_;
    // Kept from copy to copy, so that many copies allocate only the objects themselves.
    std::vector<GameObject*> made_;
    std::vector<RefBase*> found_;
    std::vector<Fixed> fixed_;
    std::vector<PlanBehaviour> behaviours_;
    std::unordered_map<const GameObject*, size_t> index_;
};

}  // namespace

GameObject* Clone(World& world, const GameObject& original, GameObject* parent) {
    std::vector<GameObject*> one = CloneMany(world, original, parent, 1);
    // Relies on CloneMany returning exactly `count` entries, here one.
    return one.front();
}

std::vector<GameObject*> CloneMany(World& world, const GameObject& original, GameObject* parent, size_t count) {
    std::vector<GameObject*> out;
    if (count == 0) return out;
    // The tree is flattened before the first copy is adopted, so copies placed under the original
    // itself do not become part of later copies.
    ClonePlan plan(original);
    out.reserve(count);
    if (parent) parent->ReserveChildren(parent->ChildCount() + count);
    // With a count of 3 the prototypes go into the copy at n = 2; with a count of 1 the only copy
    // takes them and no tape is played.
    for (size_t n = 0; n < count; ++n) out.push_back(world.Adopt(plan.Copy(world, n + 1 == count), parent));
    return out;
}
