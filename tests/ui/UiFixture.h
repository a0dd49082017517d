// In-process runs of the same start-up the command line builds (Game plus the script runner),
// for what a dump cannot show: the fields and widgets inside the open panels.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "core/EventManager.h"
#include "core/PanelManager.h"
#include "flow/GameManager.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "save/SaveManager.h"

namespace uitest {

namespace fs = std::filesystem;
using nlohmann::json;

inline json Click(const std::string& path) { return {{"click", path}}; }
inline json Frames(int n) { return {{"frames", n}}; }
inline json Wait(double s) { return {{"wait", s}}; }

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        base_ = fs::temp_directory_path() / ("tower-ui-" + name + "-" + std::to_string(std::random_device{}()));
        data_ = base_ / "data";
        fs::create_directories(data_);
    }
    void TearDown() override {
        runner_.reset();
        game_.reset();
        EventManager::Reset();
        SaveManager::SetDataDirectory("");
        Resources::Instance().SetRoots({});
        GameManager::Configure({});
        Log::TakeCaptured();
        std::error_code ec;
        fs::remove_all(base_, ec);
    }

    void Put(const std::string& rel, const std::string& text) {
        fs::create_directories((data_ / rel).parent_path());
        std::ofstream(data_ / rel, std::ios::binary) << text;
    }

    // Builds the scene; the first frame (records loaded, menu open) runs with the first steps.
    void Start() {
        Options o;
        o.command = "script";
        o.dataDir = data_.string();
        game_ = std::make_unique<Game>(o);
        std::string error;
        ASSERT_TRUE(game_->Start(error)) << error;
        runner_ = std::make_unique<ScriptRunner>(*game_, out_);
    }
    // Steps must all go through: a refused step is a broken test, not an expectation. A vector,
    // because a braced list of one step would otherwise become that step itself.
    void Steps(const std::vector<json>& steps) {
        ASSERT_TRUE(runner_) << "Start() first";
        std::string error;
        ASSERT_EQ(runner_->Run(json(steps), error), 0) << error;
    }
    void Frame() { runner_->Frame(); }

    template <class T>
    T* Panel() {
        return dynamic_cast<T*>(PanelManager::Get(T::kTypeName));
    }
    GameManager* gm() { return GameManager::Instance(); }

    fs::path base_, data_;
    std::ostringstream out_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace uitest
