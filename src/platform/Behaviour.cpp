// Behaviour base: enabling, activity and routines.
#include "platform/Behaviour.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

// Keeps a behaviour's enabled flag and its enable hooks in step with the object it sits on.
// Started routines are handed to the world, and the two awaiters write into the routine's promise
// what it waits for.
Behaviour::~Behaviour() = default;

World& Behaviour::world() const { return object_->world(); }

bool Behaviour::IsActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // On an inactive object only the flag changes; no hook runs from here.
    if (!object_ || !object_->activeInHierarchy() || destroyPending_) return;
    if (on && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

void Behaviour::StartRoutine(Routine r) {
    // Release hands over the handle, so from here it must be either destroyed or passed to the
    // world.
    Routine::Handle h = r.Release();
    if (!h) return;
    if (!object_ || destroyPending_) {
        h.destroy();
        return;
    }
    world().Schedule(this, h);
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Write(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Write("routine failed");
    }
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    World* w = World::Current();
    h.promise().wait = Routine::Wait::Frame;
    h.promise().waitFrame = w ? w->frameCount() : 0;
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
    World* w = World::Current();
    h.promise().wait = Routine::Wait::Time;
    h.promise().waitFrame = w ? w->frameCount() : 0;
    // With world time 10, waiting 0.5 seconds gives a deadline of 10.5.
    h.promise().waitUntil = (w ? w->time() : 0) + seconds;
}
