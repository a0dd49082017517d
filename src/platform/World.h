// The world: root objects, the deferred-destruction queue, the routine scheduler and the
// frame loop. World::Frame is the one place that fixes the order of a frame.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Routine.h"

class Contacts;

// What the host plugs into the frame: where input comes from and how a frame is drawn.
class FrameHost {
public:
    virtual ~FrameHost() = default;
    // Phase 1: fill the world's Input for this frame (window events, or a script's steps).
    virtual void PollInput(World& world) { (void)world; }
    // Phase 7: draw the frame (nothing when headless and no picture is wanted).
    virtual void Render(World& world) { (void)world; }
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that services and routines belong to: the most recently created one still alive
    // (null when none is).
    static World* Current();

    // A new object, active, as the last child of `parent` (a root when null).
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Adopts a tree built detached (templates): attaches it and runs the creation steps.
    GameObject* Adopt(std::unique_ptr<GameObject> tree, GameObject* parent);
    // Builds an object that belongs to no tree yet; creation steps wait until Adopt.
    std::unique_ptr<GameObject> NewDetached(std::string name);

    // Deferred: the object (or behaviour) goes at the end of this frame, children first.
    void Destroy(GameObject* obj);
    void Destroy(Behaviour* b);

    // One whole frame with frame time dt (scaled by timeScale for game time).
    void Frame(float dt);
    void SetHost(FrameHost* host) { host_ = host; }

    size_t RootCount() const { return roots_.size(); }
    GameObject* Root(size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
    // First object active in the hierarchy with this name, depth first over the roots.
    GameObject* FindActive(std::string_view name) const;
    template <class T>
    T* FindObjectOfType() const {
        for (auto& r : roots_)
            if (r->activeInHierarchy())
                if (T* t = Search<T>(r.get())) return t;
        return nullptr;
    }

    Input& input() { return input_; }
    Contacts& contacts() { return *contacts_; }

    uint64_t frameCount() const { return frame_; }
    double time() const { return time_; }          // scaled game time since start
    float deltaTime() const { return dt_; }
    float timeScale = 1.0f;
    // Output pixels per reference pixel where the frames are shown (the window sets it; 0: no
    // one looks, or unknown). What the idle wake counts as a visible change depends on it.
    float pixelScale = 0;
    bool quitRequested = false;

    // Seconds of real time, after the frame just run, until the world needs its next frame
    // if no input arrives: 0 = at once (a behaviour waiting to start, a one-frame wait, a
    // behaviour stepping every frame, contacts that changed), else the earliest timed wait or
    // WakeAfter answer; Behaviour::kNever when nothing is due. What a host may sleep through.
    double NextWake();
    // Called by Behaviour::StartRoutine.
    void Schedule(Behaviour* owner, Routine::Handle h);
    size_t RoutineCount() const;

private:
    friend class GameObject;
    friend class Behaviour;
    friend struct NextFrame;
    friend struct Seconds;
    template <class T>
    static T* Search(GameObject* o) {
        if (T* t = o->GetComponent<T>(); t && t->IsActiveAndEnabled()) return t;
        for (size_t i = 0; i < o->ChildCount(); ++i)
            if (GameObject* c = o->Child(i); c->activeInHierarchy())
                if (T* t = Search<T>(c)) return t;
        return nullptr;
    }

    void RunStarts();
    void RunUpdates(float dt);
    void RunRoutines();
    void RunDestruction();
    void DestroyNow(GameObject* obj);
    void DestroyBehaviourNow(Behaviour* b);
    void CallOnDestroyTree(GameObject* obj);
    void RunOnDestroy(Behaviour* b);

    // Behaviour bookkeeping from GameObject.
    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    void KillRoutines(Behaviour* owner);
    void QueueStart(Behaviour* b);
    // Lists for an activity change to collect its objects in, kept for reuse: showing or hiding
    // a tree allocates nothing once the world has run a while (a change inside a change takes a second).
    std::vector<GameObject*> TakeList();
    void GiveBack(std::vector<GameObject*>&& list);

    struct RoutineSlot {
        WeakRef<Behaviour> owner;
        Behaviour* ownerRaw = nullptr;
        Routine::Handle handle;
    };

    FrameHost* host_ = nullptr;
    Input input_;
    std::unique_ptr<Contacts> contacts_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Behaviour*> updateList_;          // creation order; null slots are compacted
    // Waiting for their first-frame step; a behaviour that goes leaves a null slot (Unregister).
    std::vector<Behaviour*> startQueue_;
    std::vector<RoutineSlot> routines_;
    std::vector<std::vector<GameObject*>> spareLists_;
    std::vector<WeakRef<GameObject>> destroyObjects_;
    std::vector<WeakRef<Behaviour>> destroyBehaviours_;
    uint64_t frame_ = 0;
    double time_ = 0;
    float dt_ = 0;
    bool inDestruction_ = false;
    bool inFrame_ = false;
};
