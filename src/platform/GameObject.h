// Scene objects: a name, an active flag, a place in the tree, a position, and the behaviours
// attached to it. Objects are owned by their parent (or by the world when they are roots).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/UiRect.h"
#include "platform/WeakRef.h"

class World;

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;  // degrees about z, counter-clockwise
    float alpha = 1;          // multiplies the opacity of everything drawn in this subtree
    std::unique_ptr<UiRect> rect;  // present on interface nodes
    std::string templatePath;      // resource path of the template that built this object, if any

    World& world() const { return world_; }
    const Lifetime& GetLifetime() const { return life_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Changes the own flag; enable/disable steps run at once over the subtree, parent first.
    void SetActive(bool on);
    bool IsDestroyed() const { return destroyPending_; }
    // This object or one of its ancestors is to be destroyed at the end of the frame.
    bool IsGoing() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (o->destroyPending_) return true;
        return false;
    }

    GameObject* parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // Room for `n` children without regrowing the list (a tree copied or a list filled at once).
    void ReserveChildren(size_t n);
    // Moves this object under `newParent` (nullptr: a world root) as its last child.
    // With keepWorld the world position stays, otherwise the local position does.
    void SetParent(GameObject* newParent, bool keepWorld = false);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Child by slash path ("Main/View/Content"); nullptr when any segment is missing.
    GameObject* Find(std::string_view path) const;
    // First descendant (depth first, self included) with this name.
    GameObject* FindDeep(std::string_view name);
    // Path of this object below `ancestor` ("A/B"), or the full path from the root when null.
    std::string PathFrom(const GameObject* ancestor = nullptr) const;
    bool IsDescendantOf(const GameObject* ancestor) const;

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Vec3 WorldScale() const;
    float WorldRotation() const;
    // Effective opacity: own alpha times the alpha of every ancestor.
    float WorldAlpha() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = b.get();
        AddBehaviour(std::move(b));
        return raw;
    }
    Behaviour* AddBehaviour(std::unique_ptr<Behaviour> b);
    template <class T>
    T* GetComponent() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !b->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& c : children_) {
            if (!includeInactive && !c->activeSelf()) continue;
            if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) out.push_back(t);
        for (auto& c : children_)
            if (includeInactive || c->activeSelf()) c->GetComponentsInChildren<T>(out, includeInactive);
    }
    size_t BehaviourCount() const { return behaviours_.size(); }
    Behaviour* BehaviourAt(size_t i) const { return i < behaviours_.size() ? behaviours_[i].get() : nullptr; }

private:
    friend class World;
    friend class Behaviour;
    void PropagateActive(bool on);
    void MarkActive(bool on, std::vector<GameObject*>& changed);
    void RunActiveSteps(bool on);
    void RemoveBehaviour(Behaviour* b);
    std::unique_ptr<GameObject> DetachFromParent();
    // Debug builds stop when a list of this object changes while the world walks it.
    void ExpectUnwalked() const;

    World& world_;
    Lifetime life_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool attachedRoot_ = false;  // a root of the world (detached trees are not)
    int walkers_ = 0;            // destruction walks over children_ and behaviours_ in progress
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};
