// Scripted headless runs.
#include "app/ScriptRunner.h"

#include "app/QuitSignal.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <sstream>

#include "app/Dump.h"
#include "app/Game.h"
#include "app/SettleGate.h"
#include "core/PanelManager.h"
#include "platform/InputFile.h"
#include "platform/JsonInput.h"
#include "platform/Registry.h"
#include "platform/Renderer.h"
#include "platform/UiLayout.h"
#include "platform/Utf8.h"
#include "platform/Widgets.h"
#include "save/FileHandler.h"

using nlohmann::json;

// The runner becomes the world's host for as long as it lives; its PollInput then feeds the world
// the input that the steps queue in next_.
ScriptRunner::ScriptRunner(Game& game, std::ostream& out) : game_(game), out_(out) { game_.world().SetHost(this); }

// Takes the host pointer back so the world keeps none to a dead runner. This call needs the game,
// which must therefore outlive the runner.
ScriptRunner::~ScriptRunner() { game_.world().SetHost(nullptr); }

bool ScriptRunner::LoadFile(const std::string& file, json& steps, std::string& error) {
    std::string text;
    if (!ReadInputFile(file, text, error)) {
        error = "script: " + error;
        return false;
    }
    return ParseSteps(text, file, steps, error);
}

// `file` serves the messages alone and goes through ValidUtf8 because a file name may hold stray
// bytes. `steps` is left untouched unless the text is a JSON array.
bool ScriptRunner::ParseSteps(std::string_view text, const std::string& file, json& steps, std::string& error) {
    std::string why;
    std::optional<json> parsed = ParseJson(text, why);
    if (!parsed) {
        error = "script: " + ValidUtf8(file) + " is not valid JSON: " + why;
        return false;
    }
    if (!parsed->is_array()) {
        error = "script: " + ValidUtf8(file) + " must hold a JSON array of steps";
        return false;
    }
    steps = std::move(*parsed);
    return true;
}

// Moves the queued input into the world's Input and clears each item as it is handed over, so a
// press or key is delivered once. If a press and a release are both queued, the release waits for
// the next poll.
void ScriptRunner::PollInput(World& world) {
    Input& in = world.input();
    if (next_.press || next_.release) in.pointer = next_.point;
    if (next_.press) {
        in.pressed = true;
        in.pointerHeld = true;
        next_.press = false;
    } else if (next_.release) {
        in.released = true;
        in.pointerHeld = false;
        next_.release = false;
    }
    if (!next_.key.empty()) {
        in.keys.push_back(next_.key);
        next_.key.clear();
    }
    // Comes after the tap's position, so a queued hover point would win over it. A hover of false
    // leaves the pointer where it was and only clears the flag.
    if (next_.hoverSet) {
        next_.hoverSet = false;
        in.hovering = next_.hover;
        if (next_.hover) in.pointer = next_.hoverPoint;
    }
    // Routing comes last because it has to see the input filled in above.
    game_.RouteInput();
}

void ScriptRunner::Frame() {
    // A stop signal ends the script like the menu's quit: every waiting step stops at once.
    if (QuitSignal::Raised()) {
        // No world frame runs on this path, so world time stands still. The loops in StepWait and
        // StepSettle end only because they also test this flag.
        game_.world().quitRequested = true;
        return;
    }
    game_.world().Frame(Game::kFrameTime);
}

// Each step kind's handler, given the step's one member; "open" is read apart (it may carry "args").
const ScriptRunner::StepHandler ScriptRunner::kStepHandlers[] = {
    {"frames", &ScriptRunner::StepFrames},       {"wait", &ScriptRunner::StepWait},
    {"settle", &ScriptRunner::StepSettle},       {"tapScreen", &ScriptRunner::StepTapScreen},
    {"tapCell", &ScriptRunner::StepTapCell},     {"click", &ScriptRunner::StepClick},
    {"read", &ScriptRunner::StepRead},           {"hover", &ScriptRunner::StepHover},
    {"key", &ScriptRunner::StepKey},             {"dump", &ScriptRunner::StepDump},
    {"expect", &ScriptRunner::Expect},           {"shot", &ScriptRunner::StepShot},
};

// "open" has to be named apart because it is not in the handler table.
bool ScriptRunner::IsStepName(std::string_view kind) {
    if (kind == "open") return true;
    for (const StepHandler& h : kStepHandlers)
        if (kind == h.name) return true;
    return false;
}

// Returns 0 when the steps are done or the game asked to quit, 2 for a step that could not be
// carried out and 3 for an expectation that was not met. Steps are counted from 1 in the message,
// and those after a quit are skipped.
int ScriptRunner::Run(const json& steps, std::string& error) {
    for (size_t i = 0; i < steps.size(); ++i) {
        std::string why;
        if (!Step(steps[i], why)) {
            error = "script: step " + std::to_string(i + 1) + " " + steps[i].dump() + ": " + why;
            return expectFailed_ ? 3 : 2;
        }
        if (game_.world().quitRequested) break;
    }
    return 0;
}

// The first segment names an open panel; each later one is a name for Find, or "#" and a child
// index. "P/list/#2" starts at P's item, finds "list" under it and takes Child(2).
GameObject* ScriptRunner::Resolve(const std::string& path, std::string& error) {
    size_t slash = path.find('/');
    // Without a slash, substr(0, npos) takes the whole path, the rest is empty and the panel's own
    // item is the result.
    std::string panelName = path.substr(0, slash);
    BasePanel* panel = PanelManager::Get(panelName);
    if (!panel || !panel->item) {
        error = "no open panel " + panelName;
        return nullptr;
    }
    GameObject* cur = panel->item;
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    std::stringstream ss(rest);
    std::string seg;
    std::string walked = panelName;
    while (std::getline(ss, seg, '/')) {
        // Doubled or trailing slashes do not matter: "P//list/" is the same as "P/list".
        if (seg.empty()) continue;
        GameObject* next = nullptr;
        if (seg[0] == '#') {
            // The whole rest must be the index: "#2x" or "#-1" would otherwise pick some child.
            size_t n = 0;
            const char* first = seg.data() + 1;
            const char* last = seg.data() + seg.size();
            auto [end, ec] = std::from_chars(first, last, n);
            if (first == last || ec != std::errc() || end != last) {
                error = "bad child index " + seg + " in " + path;
                return nullptr;
            }
            next = cur->Child(n);
        } else {
            next = cur->Find(seg);
        }
        if (!next) {
            error = "no " + seg + " under " + walked;
            return nullptr;
        }
        // Grows only after a segment was found, so the error names the deepest object reached.
        walked += "/" + seg;
        cur = next;
    }
    return cur;
}

// Costs two frames: the press and the release each get their own, as PollInput hands over only one
// of them at a time. The far edges count as inside, so x = 1280 is accepted.
bool ScriptRunner::Tap(Vec2 point, std::string& error) {
    if (point.x < 0 || point.y < 0 || point.x > Canvas::kWidth || point.y > Canvas::kHeight) {
        error = "point outside the 1280 x 720 screen";
        return false;
    }
    next_.press = true;
    next_.point = point;
    Frame();
    next_.release = true;
    next_.point = point;
    Frame();
    return true;
}

namespace {
// The member of `doc` at a dotted path ("data.yellowKey", "objects.3.active"); null when absent.
const nlohmann::ordered_json* At(const nlohmann::ordered_json& doc, const std::string& path) {
    const nlohmann::ordered_json* cur = &doc;
    std::stringstream ss(path);
    for (std::string seg; std::getline(ss, seg, '.');) {
        // The container decides how a segment is read: "3" is a key in an object and an index in
        // an array. A key that itself holds a dot cannot be reached.
        if (cur->is_object()) {
            auto it = cur->find(seg);
            if (it == cur->end()) return nullptr;
            cur = &*it;
        } else if (cur->is_array()) {
            size_t i = 0;
            auto [end, ec] = std::from_chars(seg.data(), seg.data() + seg.size(), i);
            // The whole segment must be an index within the array, so "3x", "-1" and an index
            // equal to the size all count as absent.
            if (seg.empty() || ec != std::errc() || end != seg.data() + seg.size() || i >= cur->size()) return nullptr;
            cur = &(*cur)[i];
        } else {
            return nullptr;
        }
    }
    return cur;
}
}  // namespace

// Only the listed paths are compared; the rest of the state may be anything. All mismatches are
// gathered into one message, so a single run shows every one of them.
bool ScriptRunner::Expect(const json& want, std::string& error) {
    if (!want.is_object() || want.empty()) {
        error = "expected an object of dotted dump paths and values";
        return false;
    }
    // Taken once, so that all the paths are compared against the same moment.
    nlohmann::ordered_json state = DumpState(game_.world());
    std::string failed;
    for (auto it = want.begin(); it != want.end(); ++it) {
        const nlohmann::ordered_json* got = At(state, it.key());
        // Compare as plain JSON so member order and number kinds (1 vs 1.0 aside) do not matter.
        const std::string gotText = got ? got->dump(-1, ' ', false, json::error_handler_t::replace) : "";
        // An absent path gives null here, yet the test of `got` below still fails it: expecting
        // null needs a member that exists and is null.
        json gotPlain = got ? json::parse(gotText) : json();
        if (!got || gotPlain != it.value())
            failed += (failed.empty() ? "" : "; ") + it.key() + " is " + (got ? gotText : std::string("absent")) + ", expected " +
                      it.value().dump(-1, ' ', false, json::error_handler_t::replace);
    }
    if (failed.empty()) return true;
    error = "expectation not met: " + failed;
    // Makes Run return 3 instead of 2. A malformed "expect" returns earlier and leaves this unset,
    // so it counts as a faulty step.
    expectFailed_ = true;
    return false;
}

bool ScriptRunner::Shot(const std::string& file, std::string& error) {
    // The windowless renderer is created by the first shot and kept for later ones, so scripts
    // without shots never need it. If creation fails, a later shot would try again.
    if (!renderer_) {
        Renderer::Options o;
        o.window = false;
        o.width = game_.options().width;
        o.height = game_.options().height;
        renderer_ = Renderer::Create(o, error);
        if (!renderer_) return false;
    }
    renderer_->Draw(game_.world());
    // Written as saves are: a fresh temporary renamed over the target, so a link planted under
    // a screenshot's name is replaced, never written through.
    std::string png;
    return renderer_->EncodePng(png, error) && FileHandler::WriteWhole(file, png, error);
}

// Checks an "open" step and fills `cls` and `par` without opening anything. On a false return both
// may be partly filled.
bool ScriptRunner::OpenStep(const json& step, std::string& cls, PanelPar& par, std::string& error) {
    const json* name = step.is_object() && step.contains("open") ? &step["open"] : nullptr;
    if (!name || !name->is_string() || name->get<std::string>().empty()) {
        error = "expected a panel class name";
        return false;
    }
    cls = name->get<std::string>();
    bool isPanel = false;
    // Being registered is not enough, as the registry creates any Behaviour. A throwaway instance
    // shows whether the class is a panel and is destroyed at the end of this block.
    if (Registry::Has(cls)) {
        std::unique_ptr<Behaviour> probe = Registry::Create(cls);
        isPanel = dynamic_cast<BasePanel*>(probe.get()) != nullptr;
    }
    if (!isPanel) {
        error = "no panel class " + ValidUtf8(cls);
        return false;
    }
    par.clear();
    if (step.contains("args")) {
        const json& args = step["args"];
        if (!args.is_array()) {
            error = "expected \"args\" as an array";
            return false;
        }
        for (const json& a : args) {
            // An unsigned number above the 64-bit signed range would read as a negative one.
            bool int32 = a.is_number_unsigned() ? a.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                         : a.is_number_integer() && a.get<int64_t>() >= INT32_MIN && a.get<int64_t>() <= INT32_MAX;
            // 2147483647 passes and 2147483648 does not. Fractions, null, arrays and objects fall
            // through to the error as well.
            if (int32)
                par.emplace_back(static_cast<int>(a.get<int64_t>()));
            else if (a.is_string())
                par.emplace_back(a.get<std::string>());
            else if (a.is_boolean())
                par.emplace_back(a.get<bool>());
            else {
                error = "open arguments are integers within 32 bits, strings or booleans";
                return false;
            }
        }
    }
    return true;
}

bool ScriptRunner::Open(const json& step, std::string& error) {
    std::string cls;
    PanelPar par;
    if (!OpenStep(step, cls, par, error)) return false;
    // A refusal (a battle running, one of its class open) is the game's answer, not a fault of
    // the script. One frame follows, so the panel has drawn and started when the next step runs.
    PanelManager::OpenByName(cls, par);
    Frame();
    return true;
}

namespace {

// A step's [x, y] member.
bool ReadPoint(const json& v, Vec2& p, std::string& error) {
    // The array and size tests come first, so v[0] and v[1] exist when they are read.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        error = "expected [x, y]";
        return false;
    }
    p = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

}  // namespace


bool ScriptRunner::Step(const json& step, std::string& error) {
    // "open" alone may carry a second member, its "args".
    bool isOpen = step.is_object() && step.contains("open") && (step.size() == 1 || (step.size() == 2 && step.contains("args")));
    if (isOpen) return Open(step, error);
    // An "open" step with a second member other than "args" ends up here too, and is refused like
    // any step with two members.
    if (!step.is_object() || step.size() != 1) {
        error = "each step is an object with one member";
        return false;
    }
    const std::string& kind = step.begin().key();
    for (const StepHandler& h : kStepHandlers)
        if (kind == h.name) return (this->*h.run)(step.begin().value(), error);
    error = "unknown step \"" + kind + "\"";
    return false;
}

bool ScriptRunner::StepFrames(const json& v, std::string& error) {
    World& w = game_.world();
    // The type test comes first, as get would throw on a string. An unsigned count beyond the
    // signed range wraps to a negative number and is refused too.
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 1000000) {
        error = "expected a frame count";
        return false;
    }
    for (int64_t i = 0; i < v.get<int64_t>() && !w.quitRequested; ++i) Frame();
    return true;
}

bool ScriptRunner::StepWait(const json& v, std::string& error) {
    World& w = game_.world();
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 36000) {
        error = "expected seconds";
        return false;
    }
    // The deadline is on the world's clock, not real time. Summed frame times carry rounding
    // errors, so the loop allows 1e-9: with a deadline of 1.0, a clock at 0.9999999999 counts as
    // there and no extra frame runs.
    double until = w.time() + v.get<double>();
    while (w.time() + 1e-9 < until && !w.quitRequested) Frame();
    return true;
}

bool ScriptRunner::StepSettle(const json& v, std::string& error) {
    World& w = game_.world();
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 36000) {
        error = "expected seconds";
        return false;
    }
    // Frames until the game has come to rest, or the time is up; either way the run goes on.
    double until = w.time() + v.get<double>();
    // A fresh gate for each step, so nothing carries over from an earlier settle.
    SettleGate gate;
    while (w.time() + 1e-9 < until && !w.quitRequested) {
        Frame();
        // Asked only after a frame has run, so a step with a time above zero lets at least one
        // frame pass even if the game was already at rest. Zero seconds runs none.
        if (gate.Quiet(w)) break;
    }
    return true;
}

bool ScriptRunner::StepTapScreen(const json& v, std::string& error) {
    Vec2 p;
    if (!ReadPoint(v, p, error)) return false;
    return Tap(p, error);
}

bool ScriptRunner::StepTapCell(const json& v, std::string& error) {
    Vec2 c;
    if (!ReadPoint(v, c, error)) return false;
    Camera* cam = Camera::Main();
    if (!cam) {
        error = "no camera shows the map";
        return false;
    }
    // The cell's x and y are used directly as world coordinates with z at 0. A cell that the
    // camera shows beyond the screen's edge is refused by Tap.
    return Tap(cam->WorldToScreen({c.x, c.y, 0}), error);
}

bool ScriptRunner::StepRead(const json& v, std::string& error) {
    if (!v.is_string()) {
        error = "expected a panel path";
        return false;
    }
    std::string path = v.get<std::string>();
    GameObject* target = Resolve(path, error);
    if (!target) return false;
    // An object without a Text still gets its line, with "text" as null. Hidden objects can be
    // read as well, unlike in StepClick; "active" tells them apart.
    Text* t = target->GetComponent<Text>();
    nlohmann::ordered_json line = {{"read", path},
                                   {"active", target->activeInHierarchy()},
                                   {"text", t ? nlohmann::ordered_json(t->text) : nlohmann::ordered_json(nullptr)}};
    // Flushed with each line so that a program reading the output sees it before the next step
    // runs.
    out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << "\n" << std::flush;
    return true;
}

// Clicks with a real tap at the widget's centre instead of calling its handler, so the step fails
// where a player's tap would not arrive.
bool ScriptRunner::StepClick(const json& v, std::string& error) {
    if (!v.is_string()) {
        error = "expected a panel path";
        return false;
    }
    std::string path = v.get<std::string>();
    GameObject* target = Resolve(path, error);
    if (!target) return false;
    if (!target->activeInHierarchy()) {
        error = path + " is hidden";
        return false;
    }
    UiGeom g;
    if (!UiGeomOf(*target, g)) {
        error = path + " is not an interface widget";
        return false;
    }
    Vec2 p = g.Screen().Center();
    // The tap will go to a point, not to a widget, so what lies on top there is checked first. The
    // target itself, something inside it or a part of the same button will do: a label may be
    // named while its button's picture takes the hit.
    GameObject* hit = UiInput::HitTest(game_.world(), p);
    bool reaches = hit && (hit == target || hit->IsDescendantOf(target) ||
                           (UiInput::ButtonFor(hit) && UiInput::ButtonFor(hit) == UiInput::ButtonFor(target)));
    if (!reaches) {
        error = path + " is covered by " + (hit ? hit->PathFrom() : std::string("nothing that takes the pointer"));
        return false;
    }
    return Tap(p, error);
}

bool ScriptRunner::StepHover(const json& v, std::string& error) {
    Vec2 p;
    // null ends the hovering; p then keeps its default and PollInput does not read it.
    if (!v.is_null()) {
        if (!ReadPoint(v, p, error)) return false;
        if (p.x < 0 || p.y < 0 || p.x > Canvas::kWidth || p.y > Canvas::kHeight) {
            error = "point outside the 1280 x 720 screen";
            return false;
        }
    }
    next_.hoverSet = true;
    next_.hover = !v.is_null();
    next_.hoverPoint = p;
    Frame();
    return true;
}

bool ScriptRunner::StepKey(const json& v, std::string& error) {
    if (!v.is_string() || v.get<std::string>().empty()) {
        error = "expected a key name";
        return false;
    }
    // The name is passed on as written, so a key that nothing listens for is not reported as a
    // fault.
    next_.key = v.get<std::string>();
    Frame();
    return true;
}

bool ScriptRunner::StepDump(const json& v, std::string& error) {
    // The value carries no choice: false is refused, not taken as a request to skip the dump.
    if (!v.is_boolean() || !v.get<bool>()) {
        error = "expected true";
        return false;
    }
    // Replace, not throw: a widget or record text with stray bytes must not end the run.
    out_ << DumpState(game_.world()).dump(-1, ' ', false, json::error_handler_t::replace) << "\n" << std::flush;
    return true;
}

bool ScriptRunner::StepShot(const json& v, std::string& error) {
    if (!v.is_string() || v.get<std::string>().empty()) {
        error = "expected a PNG file name";
        return false;
    }
    return Shot(v.get<std::string>(), error);
}
