// Animation controllers: bool parameters and triggers by name drive small data-driven clips
// (fades, scale pulses, offsets, sprite frames) with events that call named actions.
//
// Controller file (resource path in `controller`, e.g. "Anim/Fade" -> content/Anim/Fade.json):
//   {"default": "Idle",
//    "states": {"Close": {"picture": "Art/Door", "duration": 0.3, "loop": false, "next": "Hold",
//                         "tracks": {"alpha": [[0, 0], [0.3, 1]]},
//                         "events": [{"time": 0.3, "call": "FalseSelf"}]}, ...},
//    "triggers": {"Close": "Close"},
//    "bools": [{"param": "Run", "value": true, "state": "Run"}, ...]}
// Tracks: alpha, scale, scaleX, scaleY, posX, posY (offsets from where the object stands: a place
// other code gives it, as a pool does to a reused effect, is where it stands from then on), frame.
// Keys are [time, value]; values between keys are linear, frames step. A state's "picture" replaces
// the picture of the object's sprite or image when the state is entered.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"

struct AnimController;

class Animator : public Behaviour {
    TOWER_BEHAVIOUR(Animator)
public:
    std::string controller;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    // A re-shown object (a pooled notice) starts its default state again.
    void OnEnable() override;
    void Update(float dt) override;
    // Every frame while a state plays, loops or is about to be left; kNever once it holds still.
    double WakeAfter() const override;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // Switches to the trigger's state at once (restarting it if it is the current one); the
    // bool rules do not override it in the next Update.
    void SetTrigger(const std::string& name);
    const std::string& State() const { return state_; }
    float StateTime() const { return time_; }
    // Loads a controller file; null with the reason logged when it is missing or malformed.
    static std::shared_ptr<const AnimController> Load(const std::string& path);
    // The same, but a missing or malformed controller throws ContentError (start-up checks).
    static std::shared_ptr<const AnimController> Require(const std::string& path);

private:
    // The least change of a track's value that can show on screen; 0 when any change may.
    double VisibleStep(const std::string& prop) const;
    void Enter(const std::string& state);
    void Apply();
    std::shared_ptr<const AnimController> ctrl_;
    std::map<std::string, bool> bools_;
    std::string state_;
    float time_ = 0;
    Vec3 basePos_, baseScale_{1, 1, 1};
    Vec3 written_;  // the position Apply left, to tell when other code moved the object
    bool haveBase_ = false;
    bool triggered_ = false;  // a trigger was fired since the last Update
};
