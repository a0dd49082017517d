// Animation controllers.
#include "platform/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "platform/Widgets.h"
#include "platform/World.h"

// Plays animations described in JSON on a GameObject. A controller is parsed, checked and cached
// by path, then shared read-only between animators, each of which keeps its own current state and
// time. Update chooses the state from triggers and bool rules, advances the time, calls due events
// and wraps or moves on; Apply writes the sampled tracks to the object. Scale and position tracks
// are relative to a base taken at the first Enter. WakeAfter follows the same rules to tell how
// long the animator can go without a step, so the two must be changed together.
REGISTER_BEHAVIOUR(Animator);

// Each key is a time in seconds and a value. Parse refuses an empty list, which Sample relies on
// when it takes the first and last key. Times are expected in ascending order.
struct AnimTrack {
    std::string prop;
    std::vector<std::pair<float, float>> keys;
};
// When the state's time passes `time`, `call` is offered to the object's behaviours until one
// accepts it.
struct AnimEvent {
    float time;
    std::string call;
};
// At the end of `duration` a looping state wraps, otherwise `next` is entered, otherwise the time
// stays at the end. `loop` wins when both are given, and with a duration of 0 neither takes
// effect.
struct AnimState {
    std::string picture;  // shown by the object's sprite or image while in this state; empty keeps it
    float duration = 0;
    bool loop = false;
    std::string next;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;
};
// Rules are tried in file order and the first whose param equals `value` decides. A param that was
// never set counts as false, so a rule with value false can match from the start.
struct AnimRule {
    std::string param, state;
    bool value;
};
// Once parsed, each state named by a trigger, a rule, a `next` or a non-empty default exists in
// `states`.
struct AnimController {
    std::string defaultState;
    std::map<std::string, AnimState> states;
    std::map<std::string, std::string> triggers;
    std::vector<AnimRule> bools;
};

namespace {

AnimController Parse(const nlohmann::json& j, const std::string& file) {
    // Throws on every call, so the code after a check can use the checked value without testing it
    // again.
    auto fail = [&](const std::string& what) { throw ContentError(file, what); };
    if (!j.is_object()) fail("a controller must be a JSON object");
    // Typed reads of optional members: a member of the wrong type is a fault of this file,
    // never a library exception through the start-up.
    auto text = [&](const nlohmann::json& o, const char* key, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return std::string();
        if (!it->is_string()) fail(where + key + ": expected a string");
        return it->get<std::string>();
    };
    auto number = [&](const nlohmann::json& o, const char* key, float def, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return def;
        if (!it->is_number() || !std::isfinite(it->get<double>()) || std::fabs(it->get<double>()) > 1e9)
            fail(where + key + ": expected a number");
        return it->get<float>();
    };
    auto flag = [&](const nlohmann::json& o, const char* key, bool def, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return def;
        if (!it->is_boolean()) fail(where + key + ": expected true or false");
        return it->get<bool>();
    };
    auto list = [&](const nlohmann::json& o, const char* key, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return nlohmann::json::array();
        if (!it->is_array()) fail(where + key + ": expected an array");
        return *it;
    };
    AnimController c;
    c.defaultState = text(j, "default", "");
    if (!j.contains("states") || !j["states"].is_object()) fail("states: expected an object");
    // The properties Apply can write. A name added here needs a branch there too, or its track
    // would load and do nothing.
    static const char* kProps[] = {"alpha", "scale", "scaleX", "scaleY", "posX", "posY", "frame"};
    for (auto& [name, s] : j["states"].items()) {
        if (!s.is_object()) fail("states." + name + ": expected an object");
        AnimState st;
        const std::string at = "states." + name + ".";
        st.duration = number(s, "duration", 0.0f, at);
        st.loop = flag(s, "loop", false, at);
        st.next = text(s, "next", at);
        st.picture = text(s, "picture", at);
        // Loading the picture now makes a missing one a fault of the controller file, reported on
        // reading and not when the state is first entered.
        if (!st.picture.empty() && !Resources::Instance().LoadPicture(st.picture))
            fail("states." + name + ".picture: no picture \"" + st.picture + "\"");
        if (s.contains("tracks")) {
            if (!s["tracks"].is_object()) fail("states." + name + ".tracks: expected an object");
            for (auto& [prop, keys] : s["tracks"].items()) {
                if (std::find(std::begin(kProps), std::end(kProps), prop) == std::end(kProps))
                    fail("states." + name + ".tracks." + prop + ": unknown property");
                AnimTrack t{prop, {}};
                if (!keys.is_array() || keys.empty()) fail("states." + name + ".tracks." + prop + ": expected [[time, value], ...]");
                for (auto& k : keys) {
                    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
                        fail("states." + name + ".tracks." + prop + ": each key is [time, value]");
                    t.keys.emplace_back(k[0].get<float>(), k[1].get<float>());
                }
                st.tracks.push_back(std::move(t));
            }
        }
        for (auto& e : list(s, "events", at)) {
            if (!e.is_object() || !e.contains("call") || !e["call"].is_string())
                fail("states." + name + ".events: each event needs a \"call\"");
            // An event without a time falls at the end of its state, which is why the duration
            // must be read before the events.
            st.events.push_back({number(e, "time", st.duration, at + "events."), e["call"].get<std::string>()});
        }
        c.states[name] = std::move(st);
    }
    auto trig = j.find("triggers");
    if (trig != j.end() && !trig->is_object()) fail("triggers: expected an object");
    const nlohmann::json triggers = trig == j.end() ? nlohmann::json::object() : *trig;
    for (auto& [k, v] : triggers.items()) {
        if (!v.is_string() || !c.states.count(v.get<std::string>())) fail("triggers." + k + ": names no state");
        c.triggers[k] = v.get<std::string>();
    }
    for (auto& r : list(j, "bools", "")) {
        if (!r.is_object() || !r.contains("param") || !r["param"].is_string() || !r.contains("state") || !r["state"].is_string() ||
            !c.states.count(r["state"].get<std::string>()))
            fail("bools: each rule needs a param and an existing state");
        c.bools.push_back({r["param"].get<std::string>(), r["state"].get<std::string>(), flag(r, "value", true, "bools.")});
    }
    // Checked only after all states are read, because a state may name one that stands later in
    // the file.
    for (auto& [name, s] : c.states)
        if (!s.next.empty() && !c.states.count(s.next)) fail("states." + name + ".next: names no state");
    if (!c.defaultState.empty() && !c.states.count(c.defaultState)) fail("default: names no state");
    return c;
}

// Holds the first value before the first key and the last value after the last. In between it
// blends: keys (0, 1) and (0.5, 3) at time 0.25 give u = 0.5 and the value 2.
float Sample(const AnimTrack& t, float time) {
    if (time <= t.keys.front().first) return t.keys.front().second;
    for (size_t i = 1; i < t.keys.size(); ++i) {
        auto [t1, v1] = t.keys[i];
        if (time <= t1) {
            auto [t0, v0] = t.keys[i - 1];
            // Frames are not blended: with keys (0, 0) and (0.2, 1), time 0.1 still shows frame 0.
            if (t.prop == "frame") return v0;
            float u = t1 > t0 ? (time - t0) / (t1 - t0) : 1;
            return v0 + (v1 - v0) * u;
        }
    }
    return t.keys.back().second;
}

}  // namespace

namespace {
// A null entry stands for a controller that failed to load: Load hands it out as it is, Require
// passes over it and tries the file again.
std::map<std::string, std::shared_ptr<const AnimController>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimController>> cache;
    return cache;
}
}  // namespace

// The strict way in, which throws on a missing or faulty file. The cache is written only after
// parsing succeeded, so a throw leaves it as it was.
std::shared_ptr<const AnimController> Animator::Require(const std::string& path) {
    if (auto it = Cache().find(path); it != Cache().end() && it->second) return it->second;
    auto file = Resources::Instance().Find(path, {".json"});
    if (!file) throw ContentError(path, "no such animation controller");
    auto made = std::make_shared<const AnimController>(Parse(Resources::ReadJsonFile(*file), file->string()));
    Cache()[path] = made;
    return made;
}

// The lenient way in: a ContentError is logged and null is cached, so further animators with the
// same path neither parse nor log again. Callers must expect null.
std::shared_ptr<const AnimController> Animator::Load(const std::string& path) {
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    std::shared_ptr<const AnimController> made;
    try {
        made = Require(path);
    } catch (const ContentError& e) {
        Log::Write(e.what());
    }
    Cache()[path] = made;
    return made;
}

void Animator::VisitFields(FieldVisitor& v) { v.Field("controller", controller); }

void Animator::Awake() {
    if (!controller.empty()) ctrl_ = Load(controller);
    if (ctrl_ && !ctrl_->defaultState.empty()) Enter(ctrl_->defaultState);
}

// Restarts an object that is enabled again after it has run. Straight after Awake the time is
// still 0, and the default state is not entered twice.
void Animator::OnEnable() {
    if (ctrl_ && !ctrl_->defaultState.empty() && time_ > 0) Enter(ctrl_->defaultState);
}

// Only stores the value. The state changes in the next Update, and WakeAfter returns 0 when a rule
// now calls for another state.
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

// Enters the state at once, without waiting for Update, and restarts it if it is already playing.
// A name the controller lacks is ignored, so a caller may fire one trigger at many animators.
void Animator::SetTrigger(const std::string& name) {
    if (!ctrl_) return;
    auto it = ctrl_->triggers.find(name);
    if (it != ctrl_->triggers.end()) {
        Enter(it->second);
        triggered_ = true;
    }
}

void Animator::Enter(const std::string& state) {
    // Taken once, before any track has written to the object. Taken again at each Enter, it could
    // pick up an animated value, and a scale of 1.2 would grow to 1.44 on the next round.
    if (!haveBase_) {
        basePos_ = gameObject()->localPosition;
        baseScale_ = gameObject()->localScale;
        written_ = basePos_;
        haveBase_ = true;
    }
    state_ = state;
    time_ = 0;
    if (auto it = ctrl_->states.find(state); it != ctrl_->states.end() && !it->second.picture.empty()) {
        std::shared_ptr<Picture> pic = Resources::Instance().LoadPicture(it->second.picture);
        if (auto* s = gameObject()->GetComponent<SpriteRenderer>()) s->picture.asset = pic;
        if (auto* img = gameObject()->GetComponent<Image>()) img->picture.asset = pic;
    }
    // Writes the values for time 0 now, so the new state shows without waiting for the next
    // Update.
    Apply();
}

void Animator::Apply() {
    if (!ctrl_) return;
    auto it = ctrl_->states.find(state_);
    if (it == ctrl_->states.end()) return;
    GameObject* o = gameObject();
    // Put somewhere else since the last step (a pooled effect placed anew): it stands there now,
    // and the offsets apply from there.
    if (o->localPosition != written_) basePos_ = o->localPosition;
    // Only properties with a track are written; the others keep what the former state left in
    // them.
    for (const AnimTrack& t : it->second.tracks) {
        float v = Sample(t, time_);
        if (t.prop == "alpha") o->alpha = v;
        else if (t.prop == "scale") o->localScale = {baseScale_.x * v, baseScale_.y * v, baseScale_.z};
        else if (t.prop == "scaleX") o->localScale.x = baseScale_.x * v;
        else if (t.prop == "scaleY") o->localScale.y = baseScale_.y * v;
        else if (t.prop == "posX") o->localPosition.x = basePos_.x + v;
        else if (t.prop == "posY") o->localPosition.y = basePos_.y + v;
        else if (t.prop == "frame") {
            int f = static_cast<int>(v);
            if (auto* s = o->GetComponent<SpriteRenderer>()) s->frame = f;
            if (auto* img = o->GetComponent<Image>()) img->frame = f;
        }
    }
    // Lets the next Apply tell its own offset from an outside move. With base 10 and offset 2 it
    // writes 12: finding 12 again keeps the base at 10, finding 50 makes 50 the new base.
    written_ = o->localPosition;
}

namespace {
// Seconds from `time` until the track's sampled value next changes; kNever when it holds from
// there to its last key. Frames step at their keys; other values glide between unequal keys.
// A gliding value wakes once it has moved by `visible` (0: at every step), or at its next key.
double UntilChange(const AnimTrack& t, float time, double visible) {
    const bool step = t.prop == "frame";
    for (size_t i = 1; i < t.keys.size(); ++i) {
        auto [t0, v0] = t.keys[i - 1];
        auto [t1, v1] = t.keys[i];
        // Passes over spans that are already behind and flat ones, where nothing changes.
        if (time >= t1 || v0 == v1) continue;
        if (step) return t1 - time;
        if (time < t0) return t0 - time;
        if (visible <= 0) return 0;
        // An alpha going from 0 to 1 in 2 seconds has slope 0.5, so a visible step of 1/255 is
        // reached after about 0.008 seconds. The lower bound on the span avoids a division by
        // zero.
        double slope = std::fabs(static_cast<double>(v1 - v0)) / std::max(1e-6, static_cast<double>(t1 - t0));
        return std::min(visible / slope, static_cast<double>(t1 - time));
    }
    return Behaviour::kNever;
}
}  // namespace

// The smallest change of a property worth a new frame. 0 means that no such limit is known, as for
// positions or without a pixel scale, and a gliding value is then stepped without pause.
double Animator::VisibleStep(const std::string& prop) const {
    const GameObject* o = gameObject();
    float px = o ? o->world().pixelScale : 0;
    if (px <= 0 || !o) return 0;
    if (prop == "alpha") return 1.0 / 255;
    if ((prop == "scale" || prop == "scaleX" || prop == "scaleY") && o->rect) {
        // Half an output pixel at the widest edge; what a child draws past its rect is allowed
        // for by counting the rect at least a fifth of the screen wide.
        float extent = std::max({o->rect->size.x, o->rect->size.y, 256.0f}) * std::max(std::fabs(baseScale_.x), std::fabs(baseScale_.y)) * px;
        // A rect of 100 by 40 at base scale 1 and pixel scale 2 counts as 256 wide, giving an
        // extent of 512 and a step of about 0.001.
        return extent > 0 ? 0.5 / extent : 0;
    }
    return 0;
}

// Looks at the rules as Update does, first match only, and asks for a step at once if that match
// would change the state.
double Animator::WakeAfter() const {
    if (!ctrl_) return kNever;
    for (const AnimRule& r : ctrl_->bools)
        if (GetBool(r.param) == r.value) {
            if (state_ != r.state) return 0;
            break;
        }
    auto it = ctrl_->states.find(state_);
    if (it == ctrl_->states.end()) return kNever;
    const AnimState& st = it->second;
    if (st.duration > 0 && (st.loop || !st.next.empty())) {
        // A looping or chained state needs a frame when a value changes, an event is due, or it
        // wraps or moves on; a slow idle loop thus wakes a few times a second, not every frame.
        double until = std::max(0.0, static_cast<double>(st.duration - time_));
        for (const AnimTrack& t : st.tracks) until = std::min(until, UntilChange(t, time_, VisibleStep(t.prop)));
        for (const AnimEvent& e : st.events)
            if (e.time > time_) until = std::min(until, static_cast<double>(e.time - time_));
        return std::max(0.0, until);
    }
    // A state without a following one holds its last values once its keys and events are past.
    float end = st.duration;
    for (const AnimTrack& t : st.tracks)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().first);
    for (const AnimEvent& e : st.events) end = std::max(end, e.time);
    // Zero asks for steps without a pause until the end is reached; after that none is needed.
    return time_ < end ? 0 : kNever;
}

void Animator::Update(float dt) {
    if (!ctrl_) return;
    // A trigger fired since the last step wins over the bool rules for this step.
    bool held = std::exchange(triggered_, false);
    for (const AnimRule& r : ctrl_->bools) {
        if (held) break;
        if (GetBool(r.param) == r.value) {
            if (state_ != r.state) Enter(r.state);
            break;
        }
    }
    auto it = ctrl_->states.find(state_);
    if (it == ctrl_->states.end()) return;
    const AnimState& st = it->second;
    float before = time_;
    time_ += dt;
    // An event fires in the step that passes its time: one at 0.3 fires in the step from 0.25 to
    // 0.35 and not in the next. A step starting at 0 also accepts events at time 0, which a plain
    // "later than before" would miss.
    for (const AnimEvent& e : st.events)
        if ((before == 0 ? e.time >= 0 : e.time > before) && e.time <= time_ && before < st.duration + 1e-6f) {
            GameObject* o = gameObject();
            // The count is read anew on each turn because Invoke runs other behaviours' code. The
            // first one to accept the call ends the search.
            for (size_t i = 0; i < o->BehaviourCount(); ++i)
                if (Behaviour* b = o->BehaviourAt(i); b && b->Invoke(e.call)) break;
        }
    if (st.duration > 0 && time_ >= st.duration) {
        // Keeps the remainder so the loop does not lose time: with a duration of 0.5, a time of
        // 0.55 goes on at 0.05.
        if (st.loop) time_ = std::fmod(time_, st.duration);
        else if (!st.next.empty()) {
            // Enter has reset the time and applied the new state, so the step ends here and its
            // remaining time is dropped.
            Enter(st.next);
            return;
        } else time_ = st.duration;
    }
    Apply();
}
