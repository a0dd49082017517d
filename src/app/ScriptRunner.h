// Headless runs of scripted input. Steps (a JSON array):
//   {"frames":N}  {"wait":S}  {"tapCell":[x,y]}  {"tapScreen":[x,y]}  {"click":"Panel/child/path"}
//   {"read":"Panel/child/path"}  {"key":"Up"}  {"dump":true}  {"shot":"FILE.png"}
//   {"expect":{"floor":2,"data.yellowKey":1}}  (dotted paths into the dump, compared for equality)
//   {"hover":[x,y]}  (a mouse moves to that screen point, one frame; null: it leaves the window)
//   {"settle":S}  (frames until the hero stands still with no path, no battle or floor build runs,
//                  no dialogue is typing, no panel or marker set counts down and no coin flies;
//                  at most S seconds)
//   {"open":"PanelClass","args":[61,true]}  (opens a panel as the game would; refused the same way)
// A path segment "#N" picks child N (0-based). Output goes to stdout, one JSON line per dump or
// read; a bad step ends the run with exit status 2 and one line on stderr, an unmet expectation
// with exit status 3.
#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/BasePanel.h"
#include "platform/World.h"

class Game;
class Renderer;
class GameObject;

class ScriptRunner : public FrameHost {
public:
    ScriptRunner(Game& game, std::ostream& out);
    ~ScriptRunner() override;

    // Runs every step; 0 when all went through, 2 with `error` set at the first bad one.
    int Run(const nlohmann::json& steps, std::string& error);
    // Reads and parses a script file; false with `error` set.
    static bool LoadFile(const std::string& file, nlohmann::json& steps, std::string& error);
    // The same over a text already read; `file` only names it in the error.
    // The step names a script may use ("frames", "tapCell", ...).
    static bool IsStepName(std::string_view kind);
    static bool ParseSteps(std::string_view text, const std::string& file, nlohmann::json& steps, std::string& error);

    void PollInput(World& world) override;
    void Render(World&) override {}

    // Reads an {"open":...,"args":[...]} step: the panel class (registered and a panel) and its
    // arguments, each an integer within 32 bits, a string or a boolean. False with `error` set.
    static bool OpenStep(const nlohmann::json& step, std::string& cls, PanelPar& par, std::string& error);

    // Resolves "PanelClass/child/#2/child" to an object of that open panel; null with `error`.
    static GameObject* Resolve(const std::string& path, std::string& error);
    // Runs one frame of the fixed frame time.
    void Frame();
    bool Shot(const std::string& file, std::string& error);

private:
    bool Step(const nlohmann::json& step, std::string& error);
    struct StepHandler {
        const char* name;
        bool (ScriptRunner::*run)(const nlohmann::json& value, std::string& error);
    };
    static const StepHandler kStepHandlers[];
    bool StepFrames(const nlohmann::json& v, std::string& error);
    bool StepWait(const nlohmann::json& v, std::string& error);
    bool StepSettle(const nlohmann::json& v, std::string& error);
    bool StepTapScreen(const nlohmann::json& v, std::string& error);
    bool StepTapCell(const nlohmann::json& v, std::string& error);
    bool StepClick(const nlohmann::json& v, std::string& error);
    bool StepRead(const nlohmann::json& v, std::string& error);
    bool StepHover(const nlohmann::json& v, std::string& error);
    bool StepKey(const nlohmann::json& v, std::string& error);
    bool StepDump(const nlohmann::json& v, std::string& error);
    bool StepShot(const nlohmann::json& v, std::string& error);
    bool Tap(Vec2 point, std::string& error);
    bool Open(const nlohmann::json& step, std::string& error);
    bool Expect(const nlohmann::json& want, std::string& error);
    bool expectFailed_ = false;
    Game& game_;
    std::ostream& out_;
    std::unique_ptr<Renderer> renderer_;
    // Input to apply in the next frames.
    struct Pending {
        bool press = false, release = false;
        Vec2 point;
        std::string key;
        bool hoverSet = false, hover = false;
        Vec2 hoverPoint;
    };
    Pending next_;
};
