// When the world needs its next frame with no input (World::NextWake): what keeps it awake
// (starts, routines, per-frame steps, contacts) and what lets a window sleep.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Picture.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr double kNever = Behaviour::kNever;

// Has no step of its own: like every widget.
class Plain : public Behaviour {};
// Steps every frame and says nothing about it.
class Ticker : public Behaviour {
public:
    int steps = 0;
    void Update(float) override { ++steps; }
};
// Steps every frame but needs a frame only when its countdown runs out.
class Countdown : public Behaviour {
public:
    double left = 0.5;
    void Update(float dt) override { left -= dt; }
    double WakeAfter() const override { return left > 0 ? left : kNever; }
};
// Acts while touching something.
class Toucher : public Behaviour {
public:
    double wake = 0;
    int stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
    double WakeAfter() const override { return wake; }
};

Routine OneFrameThenSeconds(World&, bool& done) {
    co_await NextFrame{};
    co_await Seconds{0.5f};
    done = true;
}

TEST(IdleWake, BehavioursWithoutAStepOfTheirOwnLetTheWorldSleep) {
    World w;
    w.CreateObject("A")->AddComponent<Plain>();
    EXPECT_EQ(w.NextWake(), 0) << "a behaviour waiting for its first-frame step";
    w.Frame(kDt);
    EXPECT_EQ(w.NextWake(), kNever);
    GameObject* later = w.CreateObject("B");
    later->SetActive(false);
    later->AddComponent<Plain>();
    EXPECT_EQ(w.NextWake(), kNever) << "an inactive behaviour waits to start without keeping the world awake";
    later->SetActive(true);
    EXPECT_EQ(w.NextWake(), 0);
    w.Frame(kDt);
    w.Destroy(later);
    EXPECT_EQ(w.NextWake(), 0) << "destruction is due";
    w.Frame(kDt);
    EXPECT_EQ(w.NextWake(), kNever);
}

TEST(IdleWake, StepsOfTheirOwnWakeEveryFrameUnlessTheySayWhen) {
    World w;
    auto* tick = w.CreateObject("T")->AddComponent<Ticker>();
    w.Frame(kDt);
    w.Frame(kDt);
    EXPECT_EQ(tick->steps, 2);
    EXPECT_EQ(w.NextWake(), 0) << "an unknown per-frame step is assumed to need every frame";
    tick->SetEnabled(false);
    EXPECT_EQ(w.NextWake(), kNever);

    auto* count = w.CreateObject("C")->AddComponent<Countdown>();
    w.Frame(0.1f);  // started and stepped: 0.4 s left
    EXPECT_NEAR(w.NextWake(), 0.4, 1e-6);
    w.timeScale = 0.5f;  // game time runs at half speed: twice as long in real time
    EXPECT_NEAR(w.NextWake(), 0.8, 1e-6);
    w.timeScale = 0;
    EXPECT_EQ(w.NextWake(), kNever) << "paused time never runs out";
    w.timeScale = 1;
    w.Frame(0.5f);
    EXPECT_LE(count->left, 0);
    EXPECT_EQ(w.NextWake(), kNever);
    count->gameObject()->SetActive(false);
    count->left = 1;
    EXPECT_EQ(w.NextWake(), kNever) << "inactive objects are not asked";
}

TEST(IdleWake, RoutinesWakeForTheirWaits) {
    World w;
    auto* owner = w.CreateObject("R")->AddComponent<Plain>();
    w.Frame(kDt);
    bool done = false;
    owner->StartRoutine(OneFrameThenSeconds(w, done));
    EXPECT_EQ(w.NextWake(), 0) << "a one-frame wait";
    w.Frame(0.1f);
    EXPECT_NEAR(w.NextWake(), 0.5, 1e-6);
    w.Frame(0.2f);
    EXPECT_NEAR(w.NextWake(), 0.3, 1e-6);
    w.Frame(0.3f);
    EXPECT_TRUE(done);
    EXPECT_EQ(w.NextWake(), kNever);
}

TEST(IdleWake, ContactsWakeWhenTheyWouldChangeAndForStaySteps) {
    World w;
    GameObject* a = w.CreateObject("A");
    GameObject* b = w.CreateObject("B");
    auto* ca = a->AddComponent<Collider>();
    auto* cb = b->AddComponent<Collider>();
    cb->isTrigger = true;
    ca->radius = cb->radius = 0.4f;
    b->localPosition = {2, 0, 0};
    w.Frame(kDt);
    w.Frame(kDt);
    EXPECT_EQ(w.NextWake(), kNever);
    b->localPosition = {0.5f, 0, 0};  // moved late in a frame: the next contact step begins a contact
    EXPECT_EQ(w.NextWake(), 0);
    w.Frame(kDt);
    EXPECT_EQ(w.NextWake(), kNever) << "a lasting contact without stay steps needs nothing";

    auto* touch = b->AddComponent<Toucher>();
    w.Frame(kDt);  // starts it
    touch->wake = 0.25;
    EXPECT_NEAR(w.NextWake(), 0.25, 1e-6) << "stay steps say when they need a frame";
    touch->wake = 0;
    EXPECT_EQ(w.NextWake(), 0);
    int stays = touch->stays;
    b->localPosition = {2, 0, 0};
    EXPECT_EQ(w.NextWake(), 0) << "the contact is about to end";
    w.Frame(kDt);
    EXPECT_EQ(touch->stays, stays);
    EXPECT_EQ(w.NextWake(), kNever) << "stay steps out of contact are not asked";
}

TEST(IdleWake, AnimatedSpritesWakeForTheirNextPictureFrame) {
    auto two = std::make_shared<Picture>("two");
    for (int i = 0; i < 2; ++i) two->AddFrame(SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA8888));
    auto one = std::make_shared<Picture>("one");
    one->AddFrame(SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA8888));
    World w;
    auto* s = w.CreateObject("S")->AddComponent<SpriteRenderer>();
    s->picture.asset = two;
    s->frameRate = 2;
    w.Frame(0.1f);  // started and stepped
    EXPECT_NEAR(w.NextWake(), 0.4, 1e-6);
    w.Frame(0.4f);
    EXPECT_EQ(s->frame, 1);
    EXPECT_NEAR(w.NextWake(), 0.5, 1e-6);
    w.Frame(1.0f);  // a long step after a sleep: both frames it covered
    EXPECT_EQ(s->frame, 1);
    s->frameRate = 0;
    EXPECT_EQ(w.NextWake(), kNever);
    s->frameRate = 2;
    s->picture.asset = one;
    EXPECT_EQ(w.NextWake(), kNever) << "one picture frame cannot animate";
}

}  // namespace
