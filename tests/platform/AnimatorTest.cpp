// Animation controllers: triggers switch clips, tracks move values, events call actions, and
// faulty controller files are refused with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/World.h"

namespace fs = std::filesystem;

namespace {

class Actions : public Behaviour {
public:
    std::vector<std::string> called;
    bool Invoke(std::string_view a) override {
        called.emplace_back(a);
        return true;
    }
};

struct AnimatorTest : testing::Test {
    fs::path root = fs::temp_directory_path() / ("tower-anim-" + std::to_string(::getpid()));
    void SetUp() override {
        Log::SetEcho(false);
        Log::TakeCaptured();
        fs::create_directories(root / "Anim");
        Resources::Instance().SetRoots({root});
    }
    void TearDown() override {
        Resources::Instance().SetRoots({});
        fs::remove_all(root);
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / "Anim" / (name + ".json")) << text; }
};

TEST_F(AnimatorTest, TriggersPlayClipsWithEventsAndFollowOn) {
    Write("Fade", R"({"default":"Hidden","states":{
        "Hidden":{"tracks":{"alpha":[[0,0]]}},
        "Close":{"duration":0.3,"next":"Dark","tracks":{"alpha":[[0,0],[0.3,1]]},"events":[{"time":0.3,"call":"Done"}]},
        "Dark":{"tracks":{"alpha":[[0,1]]}},
        "Run":{"duration":0.2,"loop":true,"tracks":{"frame":[[0,0],[0.1,1],[0.2,0]]}}},
        "triggers":{"Close":"Close"},"bools":[{"param":"Run","value":true,"state":"Run"}]})");
    World w;
    GameObject* o = w.CreateObject("O");
    auto* actions = o->AddComponent<Actions>();
    auto* a = o->AddComponent<Animator>();
    a->controller = "Anim/Fade";
    a->Awake();  // the field was set after attaching; load it now
    EXPECT_EQ(a->State(), "Hidden");
    EXPECT_FLOAT_EQ(o->alpha, 0);
    a->SetTrigger("Close");
    a->SetTrigger("Nonsense");  // unknown triggers change nothing
    EXPECT_EQ(a->State(), "Close");
    a->Update(0.15f);
    EXPECT_NEAR(o->alpha, 0.5f, 1e-5);
    EXPECT_TRUE(actions->called.empty());
    a->Update(0.16f);
    EXPECT_EQ(actions->called, std::vector<std::string>{"Done"});
    EXPECT_EQ(a->State(), "Dark");
    EXPECT_FLOAT_EQ(o->alpha, 1);
    a->Update(1.0f);
    EXPECT_EQ(actions->called.size(), 1u);  // the event fires once

    a->SetBool("Run", true);
    a->Update(0.01f);
    EXPECT_EQ(a->State(), "Run");
}

TEST_F(AnimatorTest, FaultyControllersAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        const char* text;
        const char* expect;
    } cases[] = {
        {"NoStates", R"({"default":"A"})", "states"},
        {"BadProp", R"({"states":{"A":{"tracks":{"wobble":[[0,1]]}}}})", "wobble"},
        {"BadKey", R"({"states":{"A":{"tracks":{"alpha":[[0]]}}}})", "[time, value]"},
        {"BadTrigger", R"({"states":{"A":{}},"triggers":{"Go":"B"}})", "triggers.Go"},
        {"BadNext", R"({"states":{"A":{"next":"Z"}}})", "next"},
    };
    for (const Case& c : cases) {
        Write(c.name, c.text);
        EXPECT_EQ(Animator::Load(std::string("Anim/") + c.name), nullptr) << c.name;
        auto lines = Log::TakeCaptured();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find(c.expect), std::string::npos) << lines[0];
    }
}

}  // namespace

// What an animator tells an idle window: every frame while a clip moves or is about to hand over,
// nothing once it holds still, at once when a bool asks for another state.
TEST_F(AnimatorTest, WakesTheWindowOnlyWhenAClipChangesSomething) {
    Write("Idle", R"({"default":"Still","states":{
        "Still":{"tracks":{"alpha":[[0,1]]}},
        "Ease":{"duration":0.3,"tracks":{"alpha":[[0,0],[0.3,1]]}},
        "Keys":{"tracks":{"scale":[[0,1],[0.5,2]]}},
        "Hand":{"duration":0.2,"next":"Still"},
        "Spin":{"duration":1,"loop":true,"tracks":{"scale":[[0,1],[1,1.1]]}},
        "Blink":{"duration":1,"loop":true,"tracks":{"frame":[[0,0],[0.5,1],[1,1]]}}},
        "triggers":{"Ease":"Ease","Keys":"Keys","Hand":"Hand","Spin":"Spin","Blink":"Blink"},
        "bools":[{"param":"Go","value":true,"state":"Spin"}]})");
    World w;
    auto* a = w.CreateObject("O")->AddComponent<Animator>();
    a->controller = "Anim/Idle";
    a->Awake();
    constexpr double never = Behaviour::kNever;
    struct Case {
        const char* trigger;
        float played;  // seconds played in that state (added up while no trigger re-enters it)
        double wake;   // seconds until the next frame it needs
    } cases[] = {
        {nullptr, 0, never}, {nullptr, 5, never},   {"Ease", 0, 0},      {"Ease", 0.29f, 0},
        {"Ease", 0.31f, never}, {"Keys", 0.4f, 0},  {"Keys", 0.6f, never},
        {"Hand", 0.1f, 0.1},  // nothing moves until it hands over to the next state
        {"Spin", 3, 0},       // a gliding loop needs every frame
        {"Blink", 0.1f, 0.4},  // a stepping loop wakes at its next frame change...
        {nullptr, 0.5f, 0.4},  // ...and, holding its last frame, at the wrap
    };
    for (const Case& c : cases) {
        if (c.trigger) a->SetTrigger(c.trigger);
        if (c.played > 0) a->Update(c.played);
        std::string ctx = std::string(c.trigger ? c.trigger : "the same state") + " after " + std::to_string(c.played) + " s";
        if (c.wake == never)
            EXPECT_EQ(a->WakeAfter(), never) << ctx;
        else
            EXPECT_NEAR(a->WakeAfter(), c.wake, 1e-5) << ctx;
    }
    a->SetTrigger("Ease");
    a->Update(1);
    ASSERT_EQ(a->WakeAfter(), Behaviour::kNever);
    a->SetBool("Go", true);  // the next step switches to "Spin"
    EXPECT_EQ(a->WakeAfter(), 0);
}

// Where a window shows the frames, a slow glide wakes it only when it has moved far enough to
// show: half an output pixel at the widest edge for a scale, one level in 255 for an alpha.
TEST_F(AnimatorTest, AGlideWakesAShownWindowAtItsVisibleSteps) {
    Write("Glide", R"({"default":"Pulse","states":{
        "Pulse":{"duration":2.4,"loop":true,"tracks":{"scale":[[0,1],[1.2,1.06],[2.4,1]]}},
        "Fade":{"duration":10,"loop":true,"tracks":{"alpha":[[0,0],[10,1]]}},
        "Slide":{"duration":2,"loop":true,"tracks":{"posX":[[0,0],[2,0.1]]}}},
        "triggers":{"Pulse":"Pulse","Fade":"Fade","Slide":"Slide"}})");
    World w;
    GameObject* o = w.CreateObject("O");
    o->rect = std::make_unique<UiRect>();
    o->rect->size = {512, 100};
    auto* a = o->AddComponent<Animator>();
    a->controller = "Anim/Glide";
    a->Awake();
    a->Update(0.1f);
    EXPECT_EQ(a->WakeAfter(), 0) << "no window: every frame";
    struct Case {
        float pixelScale;
        const char* trigger;
        double wake;
    } cases[] = {
        {1, nullptr, 0.5 / 512 / 0.05},  // 0.05 a second over 512 pixels
        {2, nullptr, 0.5 / 1024 / 0.05},  // twice the pixels, twice as often
        {1, "Fade", 10.0 / 255},
        {1, "Slide", 0},  // a move has no visible step here: every frame
    };
    for (const Case& c : cases) {
        w.pixelScale = c.pixelScale;
        if (c.trigger) {
            a->SetTrigger(c.trigger);
            a->Update(0.1f);
        }
        EXPECT_NEAR(a->WakeAfter(), c.wake, 1e-4) << (c.trigger ? c.trigger : "Pulse") << " at " << c.pixelScale;
    }
    o->rect->size = {10, 10};  // a small rect counts a fifth of the screen: what it holds may be wider
    a->SetTrigger("Pulse");
    a->Update(0.1f);
    w.pixelScale = 1;
    EXPECT_NEAR(a->WakeAfter(), 0.5 / 256 / 0.05, 1e-4);
}

namespace {
// Hides its object when the clip asks, as a pooled effect does at its end.
class Hider : public Behaviour {
public:
    bool Invoke(std::string_view a) override {
        if (a != "Hide") return false;
        gameObject()->SetActive(false);
        return true;
    }
};
}  // namespace

// A pooled effect: it hides itself at the end of its clip, is shown again and moved elsewhere,
// and must play from the start offset from its new place, not from where it first stood.
TEST_F(AnimatorTest, AReshownObjectPlaysAgainFromWhereItNowStands) {
    Write("Rise", R"({"default":"Rise","states":{
        "Rise":{"duration":0.8,"tracks":{"posY":[[0,0],[0.8,0.6]],"posX":[[0,0.5]],"alpha":[[0,1],[0.8,0]]},
                "events":[{"time":0.8,"call":"Hide"}]}}})");
    World w;
    GameObject* o = w.CreateObject("Num");
    o->localPosition = {2, 3, 0};
    o->AddComponent<Hider>();
    auto* a = o->AddComponent<Animator>();
    a->controller = "Anim/Rise";
    a->Awake();
    EXPECT_EQ(o->localPosition, Vec3(2.5f, 3, 0));
    a->Update(0.4f);
    EXPECT_NEAR(o->localPosition.y, 3.3f, 1e-5);
    EXPECT_NEAR(o->alpha, 0.5f, 1e-5);
    a->Update(0.5f);
    EXPECT_FALSE(o->activeSelf()) << "hidden by the clip's last event";
    EXPECT_NEAR(o->localPosition.y, 3.6f, 1e-5);

    struct Case {
        Vec3 placed;
        float played, x, y, alpha;
    } cases[] = {{{7, 1, 0}, 0.2f, 7.5f, 1.15f, 0.75f}, {{-4, 9, 0}, 0.6f, -3.5f, 9.45f, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placed.x);
        a->Update(1);  // a hidden object's clip stays at its end
        o->SetActive(true);
        EXPECT_EQ(a->State(), "Rise");
        EXPECT_EQ(a->StateTime(), 0) << "shown again: the clip starts over";
        EXPECT_FLOAT_EQ(o->alpha, 1);
        o->localPosition = c.placed;  // as a pool places a reused effect, after showing it
        a->Update(c.played);
        EXPECT_NEAR(o->localPosition.x, c.x, 1e-5);
        EXPECT_NEAR(o->localPosition.y, c.y, 1e-5);
        EXPECT_NEAR(o->alpha, c.alpha, 1e-5);
        a->Update(1);
        EXPECT_FALSE(o->activeSelf());
        EXPECT_NEAR(o->localPosition.y, c.placed.y + 0.6f, 1e-5);
    }
}
