// A key step of a script reaches the game's Input in that one frame, by the names the window uses.
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "ui/UiFixture.h"

namespace uitest {
namespace {

// Records the keys each frame's Input holds.
class KeyProbe : public Behaviour {
public:
    std::vector<std::vector<std::string>> frames;
    void Update(float) override { frames.push_back(world().input().keys); }
};

class ScriptKeyTest : public UiTest {};

TEST_F(ScriptKeyTest, AKeyStepIsInInputForExactlyOneFrame) {
    Start();
    auto* probe = game_->world().CreateObject("Probe")->AddComponent<KeyProbe>();
    Steps({Frames(1)});  // the probe starts
    for (const char* name : {"Up", "Down", "Left", "Right", "W", "A", "S", "D", "Space", "Return", "Keypad Enter", "Escape"}) {
        probe->frames.clear();
        Steps({{{"key", name}}, Frames(1)});
        ASSERT_EQ(probe->frames.size(), 2u) << name;
        EXPECT_EQ(probe->frames[0], std::vector<std::string>{name}) << name;
        EXPECT_TRUE(probe->frames[1].empty()) << name << " is gone the frame after";
        EXPECT_FALSE(game_->world().input().KeyPressed(name));
    }
    std::string error;
    EXPECT_EQ(runner_->Run(json::array({{{"key", ""}}}), error), 2);
    EXPECT_NE(error.find("key name"), std::string::npos) << error;
}

}  // namespace
}  // namespace uitest
