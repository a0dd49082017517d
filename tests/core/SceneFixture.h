// Fixtures shared by the core-service and game-manager tests: a temporary data directory and
// content root per test, a clean bus and silent audio, and the real main scene stepped headless.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/TipManager.h"
#include "flow/GameManager.h"
#include "platform/Audio.h"
#include "platform/Instantiate.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "save/SaveManager.h"

namespace testkit {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;

// Copies of every message of one kind that the bus delivers while the tap lives.
template <class M>
class Tap {
public:
    Tap() { EventManager::Subscribe<&Tap::On>(this); }
    ~Tap() { EventManager::Unsubscribe<&Tap::On>(this); }
    Tap(const Tap&) = delete;
    Tap& operator=(const Tap&) = delete;

    std::vector<M> Take() {
        std::vector<M> out;
        out.swap(got_);
        return out;
    }

private:
    void On(M& m) { got_.push_back(m); }
    std::vector<M> got_;
};

inline bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// Every process-wide switch a test may touch is put back to its start-up value around each test,
// and the user data and any extra content live in a directory of the test's own.
class TempDirs : public testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::TakeCaptured();
        EventManager::Reset();
        AudioOut::UseSilent();
        GameManager::Configure({});
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        base_ = fs::temp_directory_path() /
                ("tower-h4-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(std::random_device{}()));
        data_ = base_ / "data";
        content_ = base_ / "content";
        fs::create_directories(data_);
        fs::create_directories(content_);
        SaveManager::SetDataDirectory(data_.string());
        Resources::Instance().SetRoots({content_});
    }
    void TearDown() override {
        EventManager::Reset();
        Resources::Instance().SetRoots({});
        SaveManager::SetDataDirectory("");
        GameManager::Configure({});
        AudioOut::UseSilent();
        std::error_code ec;
        fs::remove_all(base_, ec);
    }

    // A template (or floor) under the test's content root, found before the built-in content.
    void WriteContent(const std::string& resourcePath, const nlohmann::json& j) { WriteFile(content_ / (resourcePath + ".json"), j); }
    // A record file under the data directory, e.g. "Data1/MainData" or "Game/GameData".
    void WriteData(const std::string& rel, const nlohmann::json& j) { WriteFile(data_ / rel, j); }
    nlohmann::json ReadData(const std::string& rel) const {
        std::ifstream in(data_ / rel, std::ios::binary);
        return nlohmann::json::parse(in, nullptr, false);
    }
    bool HasData(const std::string& rel) const { return fs::exists(data_ / rel); }

    static void WriteFile(const fs::path& p, const nlohmann::json& j) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << j.dump();
    }

    fs::path base_, data_, content_;
};

// The real main scene: services, the hero, the interface root with its layers.
class SceneTest : public TempDirs {
protected:
    void TearDown() override {
        world_.reset();
        TempDirs::TearDown();
    }

    void BuildScene() {
        world_ = std::make_unique<World>();
        std::shared_ptr<Template> scene = Resources::Instance().LoadTemplate("Scenes/Main");
        ASSERT_NE(scene, nullptr);
        Instantiate(*world_, scene.get(), nullptr);
    }
    // Builds the scene and runs frame 1 (records loaded, main menu open).
    void Start() {
        BuildScene();
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world_->Frame(kDt);
    }
    // Runs fixed frames until at least `seconds` of game time have passed.
    void StepSeconds(float seconds) {
        int frames = static_cast<int>(seconds / kDt + 0.999f);
        Step(frames);
    }

    // Runs `fn` from a per-frame step of one more frame, where the game's own callers (the floor
    // transition, panels' timers) make their requests; destruction asked there happens the same frame.
    void InFrame(std::function<void()> fn) {
        struct Once : Behaviour {
            std::function<void()> fn;
            void Update(float) override {
                if (!fn) return;
                std::function<void()> f = std::move(fn);
                fn = nullptr;
                f();
                world().Destroy(gameObject());
            }
        };
        w().CreateObject("InFrame")->AddComponent<Once>()->fn = std::move(fn);
        Step();
    }

    World& w() { return *world_; }
    GameManager* gm() { return GameManager::Instance(); }
    Player* hero() { return gm()->player.get(); }

    GameObject* InfoStack() { return TipManager::Instance()->parent.get(); }
    static std::string NumText(GameObject* entry) {
        GameObject* num = entry ? entry->Find("Num") : nullptr;
        Text* t = num ? num->GetComponent<Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    // Texts of the visible notices, oldest first.
    std::vector<std::string> Notices() {
        std::vector<std::string> out;
        if (GameObject* stack = InfoStack())
            for (size_t i = 0; i < stack->ChildCount(); ++i)
                if (stack->Child(i)->activeSelf()) out.push_back(NumText(stack->Child(i)));
        return out;
    }
    std::string LastNotice() {
        std::vector<std::string> n = Notices();
        return n.empty() ? "" : n.back();
    }

    std::unique_ptr<World> world_;
};

}  // namespace testkit
