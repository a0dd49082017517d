// The base of everything attached to a GameObject. Each hook says when it runs and what
// exists then; the world's frame loop (World.cpp) is the one place that calls them.
#pragma once
#include <limits>
#include <string_view>

#include "platform/FieldVisitor.h"
#include "platform/Routine.h"
#include "platform/WeakRef.h"

class GameObject;
class World;
class Collider;

// Inside a behaviour class: gives it the registry name used by templates.
#define TOWER_BEHAVIOUR(Class)                                   \
public:                                                          \
    static constexpr const char* kTypeName = #Class;             \
    const char* TypeName() const override { return kTypeName; }

class Behaviour {
public:
    virtual ~Behaviour();
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    virtual const char* TypeName() const { return "Behaviour"; }

    // Creation step: once, when attached to an object that is active in the hierarchy, or when
    // its object first becomes active. The object tree it was built in exists and is placed.
    virtual void Awake() {}
    // Runs whenever the behaviour becomes effectively active (after Awake the first time).
    virtual void OnEnable() {}
    // Runs whenever it stops being effectively active, and before OnDestroy if it was active.
    virtual void OnDisable() {}
    // First-frame step: in the frame after creation, before the first Update; only while active.
    virtual void Start() {}
    // Per-frame step with the frame time, in creation order, while active and started. The
    // frame time may be long after an idle wait (see WakeAfter); steps must cope with that.
    // The base does nothing and marks its class as having no per-frame step of its own.
    virtual void Update(float dt) {
        (void)dt;
        ownUpdate_ = false;
    }
    // Destruction step, at the end of the frame in which Destroy was asked; fields still readable.
    virtual void OnDestroy() {}
    // Trigger contacts, from the contact step: begin on the first overlapping step, stay on
    // every overlapping step including the first.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    // The base does nothing and marks its class as having no stay step of its own.
    virtual void OnTriggerStay(Collider& other) {
        (void)other;
        ownStay_ = false;
    }
    // Asked after each frame, of behaviours with their own Update (and of those with their own
    // OnTriggerStay while in contact): game seconds until those steps could next change
    // anything if no input arrives and nothing else changes. 0 (the default) = every frame;
    // kNever = not by themselves. A window with nothing due sleeps until the earliest answer.
    virtual double WakeAfter() const { return 0; }
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    // Authored fields, listed once for templates, floor properties and saving.
    virtual void VisitFields(FieldVisitor& v) { (void)v; }
    // Named actions that authored data (animation events) may call; true when handled.
    virtual bool Invoke(std::string_view action) {
        (void)action;
        return false;
    }

    GameObject* gameObject() const { return object_; }
    World& world() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyPending_; }
    // False once the base Update (or OnTriggerStay) ran: the class has no step of its own there.
    bool HasOwnUpdate() const { return ownUpdate_; }
    bool HasOwnStay() const { return ownStay_; }

    // Runs the routine at once up to its first wait; it ends when this behaviour is destroyed.
    void StartRoutine(Routine r);

    const Lifetime& GetLifetime() const { return life_; }

private:
    friend class GameObject;
    friend class World;
    GameObject* object_ = nullptr;
    Lifetime life_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyPending_ = false;
    bool ownUpdate_ = true;  // until the base Update is seen to run
    bool ownStay_ = true;
    size_t updateSlot_ = static_cast<size_t>(-1);
    size_t startSlot_ = static_cast<size_t>(-1);  // place in the world's start queue while queued
};
