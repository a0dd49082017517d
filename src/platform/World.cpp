// The frame loop and the lifecycle rules it keeps.
//
// One frame, in this order (World::Frame):
//   1 input poll        the host fills Input (window events or script steps); interface
//                       controls take their presses and releases here
//   2 contact step      begin / stay callbacks for overlapping trigger pairs
//   3 first-frame steps Start of behaviours created since the last frame (if active)
//   4 per-frame steps   Update of every active, started behaviour, in creation order
//   5 routines          one-frame waits begun in an earlier frame, then timed waits whose
//                       scaled time has run out
//   6 destruction       objects and behaviours asked to go this frame: OnDisable, then
//                       OnDestroy children first, then they are freed and handles go absent
//   7 render            the host draws the frame
//
// Lifecycle rules kept here and in GameObject: creation steps (Awake, then OnEnable) run when a
// behaviour is attached to an active object or its object first becomes active; enabling and
// disabling walk parent first; Start runs in phase 3 of the frame after creation, only while
// active; structure changes during a phase (new objects, re-parenting) take effect at once, but a
// behaviour created during phase 4 gets its first Update only in the next frame, and destruction
// always waits for phase 6, so every walk over the tree sees live objects.
//
// Guards (debug builds assert): Frame is never re-entered from inside a frame (its walks hold
// positions in lists that a nested frame would compact and free); while phase 6 walks a dying
// object's children and behaviours, those lists must not change directly (Destroy is the way).
// OnDestroy runs only for behaviours whose Awake ran, in every destruction path.
#include "platform/World.h"

#include <algorithm>
#include <cassert>

#include "platform/Contacts.h"
#include "platform/Log.h"

namespace {
// Live worlds in creation order: the current one is the newest still alive, whatever order
// the others went in.
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
}  // namespace

World::World() : contacts_(std::make_unique<Contacts>()) { LiveWorlds().push_back(this); }

World::~World() {
    // Routines first (their frames may hold handles), then the whole tree, children first.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    inDestruction_ = true;
    // Last root first; a root made by a destruction step is torn down in its turn.
    while (!roots_.empty()) {
        GameObject* r = roots_.back().get();
        CallOnDestroyTree(r);
        auto it = std::find_if(roots_.begin(), roots_.end(), [r](auto& p) { return p.get() == r; });
        if (it != roots_.end()) roots_.erase(it);
    }
    std::erase(LiveWorlds(), this);
}

World* World::Current() { return LiveWorlds().empty() ? nullptr : LiveWorlds().back(); }

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    return Adopt(std::move(obj), parent);
}

std::unique_ptr<GameObject> World::NewDetached(std::string name) {
    return std::make_unique<GameObject>(*this, std::move(name));
}

GameObject* World::Adopt(std::unique_ptr<GameObject> tree, GameObject* parent) {
    GameObject* raw = tree.get();
    if (parent) parent->ExpectUnwalked();
    raw->parent_ = parent;
    if (parent) parent->children_.push_back(std::move(tree));
    else {
        raw->attachedRoot_ = true;
        roots_.push_back(std::move(tree));
    }
    bool active = raw->activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
    if (active) raw->PropagateActive(true);
    return raw;
}

void World::Destroy(GameObject* obj) {
    if (!obj || obj->destroyPending_) return;
    obj->destroyPending_ = true;
    destroyObjects_.push_back(obj);
}

void World::Destroy(Behaviour* b) {
    if (!b || b->destroyPending_) return;
    destroyBehaviours_.push_back(b);
    b->destroyPending_ = true;
}

void World::Frame(float dt) {
    assert(!inFrame_ && "World::Frame called from inside a frame");
    struct InFrame {
        bool& flag;
        explicit InFrame(bool& f) : flag(f) { flag = true; }
        ~InFrame() { flag = false; }
    } inFrame{inFrame_};
    ++frame_;
    dt_ = dt * timeScale;
    time_ += dt_;
    input_.BeginFrame();
    if (host_) host_->PollInput(*this);  // 1
    contacts_->Step();                    // 2
    RunStarts();                          // 3
    RunUpdates(dt_);                      // 4
    RunRoutines();                        // 5
    RunDestruction();                     // 6
    if (host_) host_->Render(*this);      // 7
}

void World::Register(Behaviour* b) {
    b->updateSlot_ = updateList_.size();
    updateList_.push_back(b);
}

void World::Unregister(Behaviour* b) {
    if (b->updateSlot_ < updateList_.size() && updateList_[b->updateSlot_] == b) updateList_[b->updateSlot_] = nullptr;
    b->updateSlot_ = static_cast<size_t>(-1);
    if (b->startSlot_ < startQueue_.size() && startQueue_[b->startSlot_] == b) startQueue_[b->startSlot_] = nullptr;
    b->startSlot_ = static_cast<size_t>(-1);
    KillRoutines(b);
}

void World::QueueStart(Behaviour* b) {
    b->startSlot_ = startQueue_.size();
    startQueue_.push_back(b);
}

std::vector<GameObject*> World::TakeList() {
    if (spareLists_.empty()) return {};
    std::vector<GameObject*> list = std::move(spareLists_.back());
    spareLists_.pop_back();
    return list;
}

void World::GiveBack(std::vector<GameObject*>&& list) {
    list.clear();
    spareLists_.push_back(std::move(list));
}

void World::RunStarts() {
    // Behaviours queued while this phase runs wait for the next frame.
    size_t n = startQueue_.size();
    size_t keep = 0;
    constexpr size_t kNone = static_cast<size_t>(-1);
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = startQueue_[i];
        if (!b) continue;
        if (b->started_ || b->destroyPending_) {
            b->startSlot_ = kNone;
            continue;
        }
        if (!b->IsActiveAndEnabled()) {
            b->startSlot_ = keep;  // starts once it becomes active
            startQueue_[keep++] = b;
            continue;
        }
        b->started_ = true;
        b->startSlot_ = kNone;
        b->Start();
    }
    startQueue_.erase(startQueue_.begin() + static_cast<std::ptrdiff_t>(keep), startQueue_.begin() + static_cast<std::ptrdiff_t>(n));
    for (size_t i = keep; i < startQueue_.size(); ++i)
        if (startQueue_[i]) startQueue_[i]->startSlot_ = i;
}

void World::RunUpdates(float dt) {
    size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = updateList_[i];
        if (b && b->started_ && !b->destroyPending_ && b->IsActiveAndEnabled()) b->Update(dt);
    }
}

void World::Schedule(Behaviour* owner, Routine::Handle h) {
    routines_.push_back({owner, owner, h});
    h.resume();
    if (h.done()) {
        // Finished without waiting: drop it now (the slot may have moved if the routine
        // started others, so look it up again).
        for (auto& r : routines_)
            if (r.handle == h) {
                r.handle = {};
                break;
            }
        h.destroy();
    }
}

void World::RunRoutines() {
    for (Routine::Wait kind : {Routine::Wait::Frame, Routine::Wait::Time}) {
        size_t n = routines_.size();
        for (size_t i = 0; i < n; ++i) {
            Routine::Handle h = routines_[i].handle;
            if (!h || !routines_[i].owner) continue;
            auto& p = h.promise();
            if (p.wait != kind || p.waitFrame >= frame_) continue;
            if (kind == Routine::Wait::Time && time_ + 1e-9 < p.waitUntil) continue;
            p.wait = Routine::Wait::None;
            h.resume();
            if (h.done()) {
                routines_[i].handle = {};
                h.destroy();
            }
        }
    }
    std::erase_if(routines_, [](const RoutineSlot& r) { return !r.handle; });
}

double World::NextWake() {
    if (!destroyObjects_.empty() || !destroyBehaviours_.empty()) return 0;
    for (const Behaviour* b : startQueue_)
        if (b && !b->started_ && !b->destroyPending_ && b->IsActiveAndEnabled()) return 0;
    double next = Behaviour::kNever;  // game seconds
    for (const RoutineSlot& r : routines_) {
        if (!r.handle || !r.owner) continue;
        const auto& p = r.handle.promise();
        if (p.wait == Routine::Wait::Frame) return 0;
        if (p.wait == Routine::Wait::Time) next = std::min(next, p.waitUntil - time_);
    }
    for (Behaviour* b : updateList_)
        if (b && b->ownUpdate_ && b->started_ && !b->destroyPending_ && b->IsActiveAndEnabled()) {
            next = std::min(next, b->WakeAfter());
            if (next <= 0) return 0;
        }
    next = std::min(next, contacts_->WakeAfter());
    if (next <= 0) return 0;
    if (next == Behaviour::kNever || timeScale <= 0) return Behaviour::kNever;
    return next / timeScale;
}

size_t World::RoutineCount() const {
    size_t n = 0;
    for (auto& r : routines_)
        if (r.handle && r.owner) ++n;
    return n;
}

void World::KillRoutines(Behaviour* owner) {
    for (auto& r : routines_)
        if (r.ownerRaw == owner && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
}

void World::CallOnDestroyTree(GameObject* obj) {
    // Disabling may still move objects out of the tree (a pooled instance going home); from here
    // on the tree's lists are walked and must stay as they are.
    if (obj->activeInHierarchy_) obj->PropagateActive(false);
    struct Walk {
        int& n;
        explicit Walk(int& c) : n(c) { ++n; }
        ~Walk() { --n; }
    } walk{obj->walkers_};
    for (size_t i = 0; i < obj->children_.size(); ++i) CallOnDestroyTree(obj->children_[i].get());
    for (size_t i = 0; i < obj->behaviours_.size(); ++i) RunOnDestroy(obj->behaviours_[i].get());
}

void World::RunOnDestroy(Behaviour* b) {
    KillRoutines(b);
    // A behaviour that never woke (its object was never active) has nothing to undo.
    if (b->awoken_) b->OnDestroy();
}

void World::DestroyNow(GameObject* obj) {
    obj->destroyPending_ = true;
    CallOnDestroyTree(obj);
    std::unique_ptr<GameObject> gone = obj->DetachFromParent();
}

void World::DestroyBehaviourNow(Behaviour* b) {
    if (b->enabledCalled_) {
        b->enabledCalled_ = false;
        b->OnDisable();
    }
    RunOnDestroy(b);
    b->object_->RemoveBehaviour(b);
}

void World::RunDestruction() {
    // Destroy steps may ask for more destruction; keep going until the queue is empty.
    while (!destroyObjects_.empty() || !destroyBehaviours_.empty()) {
        std::vector<WeakRef<Behaviour>> bs;
        bs.swap(destroyBehaviours_);
        for (auto& w : bs)
            if (Behaviour* b = w.get()) DestroyBehaviourNow(b);
        std::vector<WeakRef<GameObject>> os;
        os.swap(destroyObjects_);
        for (auto& w : os)
            if (GameObject* o = w.get()) DestroyNow(o);
    }
    if (updateList_.size() > 64) {
        size_t live = std::count_if(updateList_.begin(), updateList_.end(), [](Behaviour* b) { return b != nullptr; });
        if (live * 2 < updateList_.size()) {
            std::erase(updateList_, nullptr);
            for (size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->updateSlot_ = i;
        }
    }
}

static GameObject* FindActiveIn(GameObject* o, std::string_view name) {
    if (!o->activeInHierarchy()) return nullptr;
    if (o->name == name) return o;
    for (size_t i = 0; i < o->ChildCount(); ++i)
        if (GameObject* f = FindActiveIn(o->Child(i), name)) return f;
    return nullptr;
}

GameObject* World::FindActive(std::string_view name) const {
    for (auto& r : roots_)
        if (GameObject* f = FindActiveIn(r.get(), name)) return f;
    return nullptr;
}
