// The base of every game-wide service: one live instance per class, reached through
// T::Instance(), created on demand when no scene object carries one.
#pragma once
#include "platform/GameObject.h"
#include "platform/World.h"

template <class T>
class SingletonManager : public Behaviour {
public:
    // What goes when this turns out to be a second instance: the whole object, or only this.
    bool isDes = true;

    // The registered service: an active one found in the scene, or a new object named after
    // the class. Never null while a world exists.
    static T* Instance() {
        WeakRef<T>& slot = Slot();
        if (!slot) {
            World* w = World::Current();
            if (T* found = w->FindObjectOfType<T>()) slot = found;
            if (!slot) {
                GameObject* obj = w->CreateObject(T::kTypeName);
                obj->AddComponent<T>();  // its creation step registers it
                if (!slot) slot = obj->GetComponent<T>();
            }
        }
        return slot.get();
    }
    // True when a live instance is registered (without creating one).
    static bool Exists() { return static_cast<bool>(Slot()); }

    // Registration. Subclasses that override it call this first; their own work runs after it
    // in every case, even on a second instance that has just been marked for destruction.
    void Awake() override {
        WeakRef<T>& slot = Slot();
        T* self = static_cast<T*>(this);
        // A service whose object goes at the end of this frame (the floor being left) gives
        // way to its successor, whichever runs first.
        if (!slot || (slot.get() != self && slot->gameObject()->IsGoing())) slot = self;
        else if (slot.get() != self) {
            if (isDes) world().Destroy(gameObject());
            else world().Destroy(this);
        }
    }
    bool IsRegistered() const { return Slot().get() == static_cast<const T*>(this); }
    void VisitFields(FieldVisitor& v) override { v.Field("isDes", isDes); }

private:
    static WeakRef<T>& Slot() {
        static WeakRef<T> slot;
        return slot;
    }
};
