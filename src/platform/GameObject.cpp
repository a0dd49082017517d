// Scene object tree: activation, re-parenting, lookup by path and transforms.
#include "platform/GameObject.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/World.h"

// Keeps the scene as a tree in which each parent owns its children and the world owns the roots.
// An object is active in the hierarchy when its own switch and those of all its ancestors are on,
// and the result is cached in `activeInHierarchy_`. SetActive and SetParent pass changes of it to
// PropagateActive, which marks the subtree and then runs the behaviours' steps. World transforms
// are not cached: they are worked out from the parent chain at each call.
GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(world) {}

GameObject::~GameObject() {
    // Children first, then our behaviours; the world has already run the destruction steps.
    children_.clear();
    // Unregistered while still alive, so the world holds no pointer to a freed behaviour.
    for (auto& b : behaviours_) world_.Unregister(b.get());
    behaviours_.clear();
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    // A root not attached to the world only records the switch; no steps run.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : attachedRoot_;
    if (parentActive) PropagateActive(on);
}

// Two passes: first the whole subtree takes its new state, then the steps run parent first.
// So a creation step sees every object of a newly shown tree (a loaded scene) already active.
void GameObject::PropagateActive(bool on) {
    World& world = world_;  // no member of this object is needed once the steps have run
    std::vector<GameObject*> changed = world.TakeList();
    MarkActive(on, changed);
    // A step may have switched a later object back, so those no longer in the wanted state are
    // passed over.
    for (GameObject* o : changed)
        if (o->activeInHierarchy_ == on) o->RunActiveSteps(on);
    world.GiveBack(std::move(changed));
}

void GameObject::MarkActive(bool on, std::vector<GameObject*>& changed) {
    if (activeInHierarchy_ == on) return;
    activeInHierarchy_ = on;
    changed.push_back(this);
    // A child whose own switch is off stays inactive whatever its parent does, so its subtree is
    // left out.
    for (auto& c : children_)
        if (c->activeSelf_) c->MarkActive(on, changed);
}

void GameObject::RunActiveSteps(bool on) {
    // The index and the size read anew keep the loop valid if a step adds a behaviour and the
    // vector reallocates.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i].get();
        if (b->destroyPending_) continue;
        if (on) {
            if (!b->awoken_) {
                // Set before the call, so a nested activation from within Awake does not run it
                // twice.
                b->awoken_ = true;
                b->Awake();
                world_.QueueStart(b);
            }
            // Awake may have switched the object off again.
            if (activeInHierarchy_ && b->enabled_ && !b->enabledCalled_ && !b->destroyPending_) {
                b->enabledCalled_ = true;
                b->OnEnable();
            }
        } else if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            b->OnDisable();
        }
        if (activeInHierarchy_ != on) return;  // a step flipped us; that change ran its own steps
    }
}

void GameObject::ReserveChildren(size_t n) {
    ExpectUnwalked();
    children_.reserve(n);
}

void GameObject::ExpectUnwalked() const {
    assert(walkers_ == 0 && "an object's children or behaviours changed while the world walks them; use Destroy");
}

// Takes ownership and returns a plain pointer. On an active object Awake and OnEnable run before
// this returns; on an inactive one they wait for RunActiveSteps.
Behaviour* GameObject::AddBehaviour(std::unique_ptr<Behaviour> b) {
    ExpectUnwalked();
    Behaviour* raw = b.get();
    raw->object_ = this;
    behaviours_.push_back(std::move(b));
    world_.Register(raw);
    if (activeInHierarchy_) {
        raw->awoken_ = true;
        raw->Awake();
        world_.QueueStart(raw);
        if (activeInHierarchy_ && raw->enabled_ && !raw->destroyPending_ && !raw->enabledCalled_) {
            raw->enabledCalled_ = true;
            raw->OnEnable();
        }
    }
    return raw;
}

void GameObject::RemoveBehaviour(Behaviour* b) {
    ExpectUnwalked();
    auto it = std::find_if(behaviours_.begin(), behaviours_.end(), [b](auto& p) { return p.get() == b; });
    if (it == behaviours_.end()) return;
    // Held until the function ends, so the behaviour is still alive when the world unregisters it.
    std::unique_ptr<Behaviour> keep = std::move(*it);
    behaviours_.erase(it);
    world_.Unregister(b);
}

// Hands ownership to the caller, and dropping the result destroys the subtree. The active state is
// left as it was, so the caller has to settle it, as SetParent does.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    if (parent_) parent_->ExpectUnwalked();
    auto& list = parent_ ? parent_->children_ : world_.roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    attachedRoot_ = false;
    return self;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
    // Moving an object under itself or its own descendant would cut the branch off as a cycle.
    if (newParent == this || (newParent && newParent->IsDescendantOf(this))) return;
    // Read before detaching, while the old parent chain still applies.
    Vec3 worldPos = Position();
    bool wasActive = activeInHierarchy_;
    std::unique_ptr<GameObject> self = DetachFromParent();
    if (!self) return;
    parent_ = newParent;
    if (newParent) newParent->ExpectUnwalked();
    if (newParent) newParent->children_.push_back(std::move(self));
    else {
        attachedRoot_ = true;
        world_.roots_.push_back(std::move(self));
    }
    // Only the position is preserved; local rotation and scale now apply under the new parent.
    if (keepWorld) SetPosition(worldPos);
    bool nowActive = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
    // A move between two active parents runs no enable or disable steps.
    if (nowActive != wasActive) PropagateActive(nowActive);
}

int GameObject::SiblingIndex() const {
    auto& list = parent_ ? parent_->children_ : world_.roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_.roots_;
    int cur = SiblingIndex();
    if (cur < 0) return;
    if (parent_) parent_->ExpectUnwalked();
    // The index is the final place, counted after removal: moving A to 2 in A B C D gives B C A D.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    std::unique_ptr<GameObject> self = std::move(list[cur]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : world_.roots_;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

// Walks down one name at a time from this object, inactive children included. An empty path gives
// the object itself, and empty segments are skipped, so "a//b" equals "a/b". Among children of the
// same name the first is taken, with no return to try the others.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (seg.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == seg) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

// Depth first, so a match deep under the first child wins over the second child itself.
GameObject* GameObject::FindDeep(std::string_view n) {
    if (name == n) return this;
    for (auto& c : children_)
        if (GameObject* f = c->FindDeep(n)) return f;
    return nullptr;
}

// The result leads back here through `ancestor->Find`. With null, or an object that is not an
// ancestor, the path starts at the root's name.
std::string GameObject::PathFrom(const GameObject* ancestor) const {
    if (this == ancestor) return "";
    std::string out = name;
    for (const GameObject* p = parent_; p && p != ancestor; p = p->parent_) out = p->name + "/" + out;
    return out;
}

bool GameObject::IsDescendantOf(const GameObject* ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

// Scales the local offset, turns it, then adds the parent's position. With a parent at (10, 0),
// turned 90 degrees and scaled by 2, local (1, 0) becomes (2, 0), then (0, 2), and ends at (10,
// 2).
Vec3 GameObject::Position() const {
    if (!parent_) return localPosition;
    Vec3 pp = parent_->Position();
    Vec3 s = parent_->WorldScale();
    float rot = parent_->WorldRotation();
    float lx = localPosition.x * s.x, ly = localPosition.y * s.y;
    if (rot != 0) {
        float r = rot * 0.017453292f, c = std::cos(r), sn = std::sin(r);
        float rx = lx * c - ly * sn, ry = lx * sn + ly * c;
        lx = rx;
        ly = ry;
    }
    return {pp.x + lx, pp.y + ly, pp.z + localPosition.z * s.z};
}

// Undoes Position in reverse order: subtract, turn back, divide by scale. In the same example (10,
// 2) gives (0, 2), then (2, 0), then local (1, 0).
void GameObject::SetPosition(Vec3 w) {
    if (!parent_) {
        localPosition = w;
        return;
    }
    Vec3 pp = parent_->Position();
    Vec3 s = parent_->WorldScale();
    float rot = parent_->WorldRotation();
    float dx = w.x - pp.x, dy = w.y - pp.y;
    if (rot != 0) {
        float r = -rot * 0.017453292f, c = std::cos(r), sn = std::sin(r);
        float rx = dx * c - dy * sn, ry = dx * sn + dy * c;
        dx = rx;
        dy = ry;
    }
    // An axis scaled to zero cannot be inverted, so its local value becomes 0 instead of dividing
    // by zero.
    localPosition = {s.x != 0 ? dx / s.x : 0, s.y != 0 ? dy / s.y : 0, s.z != 0 ? (w.z - pp.z) / s.z : 0};
}

Vec3 GameObject::WorldScale() const {
    Vec3 s = localScale;
    for (const GameObject* p = parent_; p; p = p->parent_) s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

// Adds the degrees up the chain without wrapping, so the sum may pass 360.
float GameObject::WorldRotation() const {
    float r = localRotation;
    for (const GameObject* p = parent_; p; p = p->parent_) r += p->localRotation;
    return r;
}

// Multiplies down the chain: 0.5 under a parent of 0.5 gives 0.25.
float GameObject::WorldAlpha() const {
    float a = alpha;
    for (const GameObject* p = parent_; p; p = p->parent_) a *= p->alpha;
    return a;
}
