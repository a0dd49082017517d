// The message bus: queue order and the per-pump budget, subscription chains, the null entry,
// failing handlers and changes made by handlers while they are being called.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "flow/GameMsgs.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace {

// The key decides which chain receives the message, and it need not match the class: a Ping can be
// sent under "Unheard" or even under the name of another message class.
struct Ping : BaseMsg {
    explicit Ping(int n_ = 0, std::string key = "Ping") : n(n_) { proName = std::move(key); }
    int n;
};

std::vector<std::string> g_heard;  // "who#n" per call, in call order

// Delegates are built from the address of the listener, so it must stay alive and in place for as
// long as messages can be delivered to it.
struct Listener {
    std::string who;
    std::function<void(int)> also;  // extra work done inside the call
    // The call is recorded before the extra work runs, so a handler that throws still leaves its
    // entry. The cast is unchecked: this method may only be subscribed under keys that carry Ping
    // messages.
    void On(BaseMsg& m) {
        int n = static_cast<Ping&>(m).n;
        g_heard.push_back(who + "#" + std::to_string(n));
        if (also) also(n);
    }
    void Other(BaseMsg& m) { g_heard.push_back(who + ".Other#" + std::to_string(static_cast<Ping&>(m).n)); }
    // Each call builds a new delegate. Removal still works with it because delegates compare by
    // receiver and method, not by identity.
    EventDelegate H() { return EventDelegate::Of<&Listener::On>(this); }
    EventDelegate HOther() { return EventDelegate::Of<&Listener::Other>(this); }
};

// The bus takes ownership of the message; nothing is called until the next Update or Fire.
void Queue(int n, const std::string& key = "Ping") { EventManager::AddMsg(std::make_unique<Ping>(n, key)); }

// Swapping hands over the record and empties it, so each check sees only the calls made since the
// previous one.
std::vector<std::string> Heard() {
    std::vector<std::string> out;
    out.swap(g_heard);
    return out;
}

using Lines = std::vector<std::string>;

class CoreBus : public testing::Test {
protected:
    // The bus is static and outlives each test, so chains and messages must be cleared here.
    // Draining the captured log matters too: the failing-handler test checks only that some line
    // was logged, and an old line would satisfy it.
    void SetUp() override {
        EventManager::Reset();
        g_heard.clear();
        Log::SetEcho(false);
        Log::TakeCaptured();
    }
    // The listeners of a test are locals and are already gone here, so the chains that still point
    // to them must not reach the next test.
    void TearDown() override { EventManager::Reset(); }
};

TEST_F(CoreBus, TwentyFiveQueuedAreDeliveredTenTenFiveInQueueOrder) {
    Listener a{"a", {}};
    EventManager::AddDic("Ping", a.H());
    for (int i = 0; i < 25; ++i) Queue(i);
    EXPECT_TRUE(g_heard.empty()) << "queuing never delivers";
    EXPECT_EQ(EventManager::MsgNum(), 25);

    std::vector<size_t> perPump;
    std::vector<int> counters;
    Lines all;
    // One pump takes at most 10 messages: 25 leaves 15, then 5, then 0. The fourth round shows
    // that an empty queue is harmless and that the counter does not go below 0.
    for (int pump = 0; pump < 4; ++pump) {
        EventManager::Update();
        Lines got = Heard();
        perPump.push_back(got.size());
        counters.push_back(EventManager::MsgNum());
        all.insert(all.end(), got.begin(), got.end());
    }
    EXPECT_EQ(perPump, (std::vector<size_t>{10, 10, 5, 0}));
    EXPECT_EQ(counters, (std::vector<int>{15, 5, 0, 0}));
    Lines expected;
    for (int i = 0; i < 25; ++i) expected.push_back("a#" + std::to_string(i));
    EXPECT_EQ(all, expected);
    EXPECT_EQ(EventManager::QueueLength(), 0u);
}

// Handler e queues message 100 while it handles message 0. With 9 queued, that is the tenth
// message and still fits the budget of the same pump; with 10 queued, e#9 uses the last place and
// 100 waits for the next pump.
TEST_F(CoreBus, MessagesQueuedByHandlersJoinThePumpWhileTheBudgetLasts) {
    struct Case {
        int queued;
        Lines firstPump, secondPump;
    };
    const Case cases[] = {
        {9, {"e#0", "e#1", "e#2", "e#3", "e#4", "e#5", "e#6", "e#7", "e#8", "e#100"}, {}},
        {10, {"e#0", "e#1", "e#2", "e#3", "e#4", "e#5", "e#6", "e#7", "e#8", "e#9"}, {"e#100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queued);
        // The listener of the previous round no longer exists, so its subscription has to go
        // before anything is delivered again.
        EventManager::Reset();
        g_heard.clear();
        Listener e{"e", [](int n) {
                       if (n == 0) Queue(100);
                   }};
        EventManager::AddDic("Ping", e.H());
        for (int i = 0; i < c.queued; ++i) Queue(i);
        EventManager::Update();
        EXPECT_EQ(Heard(), c.firstPump);
        EventManager::Update();
        EXPECT_EQ(Heard(), c.secondPump);
        EXPECT_EQ(EventManager::MsgNum(), 0);
    }
}

TEST_F(CoreBus, HandlerSubscribedTwiceRunsTwiceAndOneReDicRemovesOne) {
    Listener a{"a", {}};
    EventManager::AddDic("Ping", a.H());
    EventManager::AddDic("Ping", a.H());
    EXPECT_EQ(EventManager::ChainLength("Ping"), 2u);
    Queue(1);
    EventManager::Update();
    EXPECT_EQ(Heard(), (Lines{"a#1", "a#1"}));

    // A chain may hold equal handlers, and each removal takes out a single entry, so two
    // subscriptions need two removals.
    EventManager::ReDic("Ping", a.H());
    Queue(2);
    EventManager::Update();
    EXPECT_EQ(Heard(), (Lines{"a#2"}));
}

TEST_F(CoreBus, ReDicRemovesTheLastEqualHandlerAndEqualityIsReceiverAndMethod) {
    Listener x{"x", {}}, y{"y", {}};
    EventManager::AddDic("Ping", x.H());
    EventManager::AddDic("Ping", y.H());
    // The chain is now x, y, x. Removing from the end leaves x, y; removing the first match would
    // leave y, x, and the order of the calls below tells the two apart.
    EventManager::AddDic("Ping", x.H());

    // Same receiver, other method: a different handler, so nothing is removed.
    EventManager::ReDic("Ping", x.HOther());
    EXPECT_EQ(EventManager::ChainLength("Ping"), 3u);

    // A freshly built equal handler removes the later of the two x entries.
    EventManager::ReDic("Ping", EventDelegate::Of<&Listener::On>(&x));
    Ping p(7);
    // Fire calls the chain before it returns and takes no ownership, so a message on the stack
    // will do and no Update is needed.
    EventManager::Fire(p);
    EXPECT_EQ(Heard(), (Lines{"x#7", "y#7"}));
}

TEST_F(CoreBus, ReDicOfAnUnknownKeyOrAnAbsentHandlerChangesNothing) {
    Listener x{"x", {}}, z{"z", {}};
    EventManager::AddDic("Ping", x.H());
    EventManager::ReDic("Nobody", x.H());
    // The key exists but z is not in its chain, so x must stay subscribed.
    EventManager::ReDic("Ping", z.H());
    EXPECT_EQ(EventManager::ChainLength("Nobody"), 0u);
    EXPECT_EQ(EventManager::ChainLength("Ping"), 1u);
    Queue(3);
    // The message under the unknown key is taken from the queue too, without a call.
    Queue(4, "Nobody");
    EventManager::Update();
    EXPECT_EQ(Heard(), (Lines{"x#3"}));
}

TEST_F(CoreBus, LastRemovalDropsTheKeyAndALaterSubscriptionStartsANewChain) {
    Listener x{"x", {}}, y{"y", {}};
    EventManager::AddDic("Ping", x.H());
    EventManager::ReDic("Ping", x.H());
    EXPECT_EQ(EventManager::ChainLength("Ping"), 0u);
    // This message is consumed while the chain is empty. It is not kept for later subscribers,
    // which is why y hears only message 2.
    Queue(1);
    EventManager::Update();
    EXPECT_TRUE(Heard().empty());

    EventManager::AddDic("Ping", y.H());
    Queue(2);
    EventManager::Update();
    EXPECT_EQ(Heard(), (Lines{"y#2"}));
}

TEST_F(CoreBus, MessageNobodyListensToIsConsumedWithoutCalls) {
    Listener x{"x", {}};
    EventManager::AddDic("Ping", x.H());
    // The unheard message goes first, so x#2 proves that it does not stop the pump as a null entry
    // would.
    Queue(1, "Unheard");
    Queue(2);
    EventManager::Update();
    EXPECT_EQ(Heard(), (Lines{"x#2"}));
    EXPECT_EQ(EventManager::QueueLength(), 0u);
    EXPECT_EQ(EventManager::MsgNum(), 0);
}

// The queue starts as 0, null, 1, 2 with a count of 4. The pump delivers 0, stops at the null and
// sets the count to 0, which strands 1 and 2. Each later AddMsg raises the count by one, so the
// next pump delivers one message from the front.
TEST_F(CoreBus, NullEntryStopsThePumpAndLaterQueuingLetsOneOldEntryThroughEach) {
    Listener x{"x", {}};
    EventManager::AddDic("Ping", x.H());
    Queue(0);
    EventManager::AddMsg(nullptr);
    Queue(1);
    Queue(2);
    EXPECT_EQ(EventManager::MsgNum(), 4);

    EventManager::Update();
    EXPECT_EQ(Heard(), (Lines{"x#0"}));
    EXPECT_EQ(EventManager::MsgNum(), 0);
    EXPECT_EQ(EventManager::QueueLength(), 2u);

    EventManager::Update();
    EXPECT_TRUE(Heard().empty()) << "the count is 0, so the stranded entries wait";

    // The queue is now 1, 2, 3 with a count of 1, so the pump delivers 1 and not the new message.
    Queue(3);
    EventManager::Update();
    EXPECT_EQ(Heard(), (Lines{"x#1"}));
    // The same happens again: out of 2, 3, 4 only 2 is delivered, which leaves two entries
    // waiting.
    Queue(4);
    EventManager::Update();
    EXPECT_EQ(Heard(), (Lines{"x#2"}));
    EXPECT_EQ(EventManager::QueueLength(), 2u);
}

TEST_F(CoreBus, SubscriptionChangesMadeDuringADeliveryApplyFromTheNextOne) {
    Listener y{"y", {}}, z{"z", {}};
    bool changed = false;
    Listener changer{"c", [&](int) {
                         // The changes are made only once; without this guard the second message
                         // would add y again and leave it in the chain twice.
                         if (changed) return;
                         changed = true;
                         EventManager::ReDic("Ping", z.H());
                         EventManager::AddDic("Ping", y.H());
                     }};
    EventManager::AddDic("Ping", changer.H());
    EventManager::AddDic("Ping", z.H());
    Queue(1);
    Queue(2);
    EventManager::Update();
    // Message 1 runs over the chain as it was when its delivery began: z is still called although
    // it was just removed, and y is not called yet. Message 2 is in the same pump but already uses
    // the new chain c, y.
    EXPECT_EQ(Heard(), (Lines{"c#1", "z#1", "c#2", "y#2"}));
}

// When t throws on message 0, a is not called for it and the pump ends with message 1 still
// counted. Update does not let the exception out; it leaves a log line, and the next pump goes on
// with message 1.
TEST_F(CoreBus, FailingHandlerSkipsTheRestOfItsChainAndOfThePump) {
    Listener thrower{"t", [](int n) {
                         if (n == 0) throw std::runtime_error("boom");
                     }};
    Listener after{"a", {}};
    EventManager::AddDic("Ping", thrower.H());
    EventManager::AddDic("Ping", after.H());
    Queue(0);
    Queue(1);
    EventManager::Update();
    EXPECT_EQ(Heard(), (Lines{"t#0"}));
    EXPECT_EQ(EventManager::MsgNum(), 1);
    EXPECT_FALSE(Log::TakeCaptured().empty());

    EventManager::Update();
    EXPECT_EQ(Heard(), (Lines{"t#1", "a#1"})) << "the failed message is not retried";
}

}  // namespace

namespace {

// A panel destroyed without unsubscribing keeps its place in the chain, but is never called.
TEST(CoreBusReceivers, ADestroyedBehaviourIsSkippedNotCalled) {
    // This test has no fixture, so it has to clear the static bus itself, here and again at the
    // end.
    EventManager::Reset();
    struct Listener : Behaviour {
        // The counter lives outside the world, so it can still be read after the listener has been
        // destroyed.
        int* seen = nullptr;
        void On(BaseMsg&) { ++*seen; }
    };
    int seen = 0;
    {
        World w;
        auto* l = w.CreateObject("L")->AddComponent<Listener>();
        l->seen = &seen;
        EventManager::AddDic("GameLvInfoMsg", EventDelegate::Of<&Listener::On>(l));
        EventManager::AddMsg(std::make_unique<GameLvInfoMsg>());
        EventManager::Update();
        EXPECT_EQ(seen, 1);
    }  // the world and the listener are gone
    EventManager::AddMsg(std::make_unique<GameLvInfoMsg>());
    EventManager::Update();
    EXPECT_EQ(seen, 1);
    // Destroying the receiver does not shorten the chain; the entry stays and is passed over on
    // each delivery.
    EXPECT_EQ(EventManager::ChainLength("GameLvInfoMsg"), 1u);
    EventManager::Reset();
}

}  // namespace

namespace {

// Typed subscriptions: the handler gets its own message class, under that class's name.
struct LvWatcher {
    std::vector<int> ids;
    std::vector<int> keys;
    void OnLv(GameLvInfoMsg& m) { ids.push_back(m.id); }
    void OnKeys(GameBaseInfoMsg& m) { keys.push_back(m.redKey); }
};

// Inherits the set-up and clean-up of the bus, so each typed test also starts with no chains.
class TypedBus : public CoreBus {};

TEST_F(TypedBus, ASubscriptionReceivesItsClassOnlyAndUnsubscribeRemovesOne) {
    LvWatcher w;
    EventManager::Subscribe<&LvWatcher::OnLv>(&w);
    // Typed subscriptions are not merged either: one message with id 7 reaches OnLv twice, hence
    // {7, 7} below.
    EventManager::Subscribe<&LvWatcher::OnLv>(&w);
    EventManager::Subscribe<&LvWatcher::OnKeys>(&w);
    EXPECT_EQ(EventManager::ChainLength("GameLvInfoMsg"), 2u) << "keyed by the class name, as AddDic";
    EXPECT_EQ(EventManager::ChainLength<GameBaseInfoMsg>(), 1u);

    auto lv = std::make_unique<GameLvInfoMsg>();
    lv->id = 7;
    // The move leaves lv null, so its fields have to be filled in before this.
    EventManager::AddMsg(std::move(lv));
    auto keys = std::make_unique<GameBaseInfoMsg>();
    keys->redKey = 3;
    EventManager::AddMsg(std::move(keys));
    EventManager::Update();
    EXPECT_EQ(w.ids, (std::vector<int>{7, 7}));
    EXPECT_EQ(w.keys, (std::vector<int>{3}));

    // One of the two equal entries goes and the other stays, as with ReDic.
    EventManager::Unsubscribe<&LvWatcher::OnLv>(&w);
    EXPECT_EQ(EventManager::ChainLength<GameLvInfoMsg>(), 1u);
    EventManager::Unsubscribe<&LvWatcher::OnKeys>(&w);
    EventManager::Unsubscribe<&LvWatcher::OnKeys>(&w);  // not subscribed any more: nothing happens
    EXPECT_EQ(EventManager::ChainLength<GameBaseInfoMsg>(), 0u);
    EXPECT_EQ(EventManager::ChainLength<GameLvInfoMsg>(), 1u);
}

TEST_F(TypedBus, TypedAndUntypedHandlersShareAChainInSubscriptionOrder) {
    LvWatcher typed;
    Listener plain{"plain", {}};
    // Other casts to Ping without a check. That holds here only because the message sent under
    // this key really is a Ping.
    EventManager::AddDic("GameLvInfoMsg", EventDelegate::Of<&Listener::Other>(&plain));
    EventManager::Subscribe<&LvWatcher::OnLv>(&typed);
    // A message under a typed handler's key that is of another class never reaches it.
    EventManager::AddMsg(std::make_unique<Ping>(4, "GameLvInfoMsg"));
    EventManager::Update();
    EXPECT_EQ(Heard(), (Lines{"plain.Other#4"}));
    EXPECT_TRUE(typed.ids.empty());
}

TEST(TypedBusReceivers, ADestroyedTypedReceiverIsSkipped) {
    EventManager::Reset();
    struct Watcher : Behaviour {
        // The counter is part of the receiver here, so it cannot be read once the world is gone;
        // after that only the chain length is checked.
        int seen = 0;
        void On(GameLvInfoMsg&) { ++seen; }
    };
    {
        World w;
        auto* l = w.CreateObject("L")->AddComponent<Watcher>();
        EventManager::Subscribe<&Watcher::On>(l);
        EventManager::AddMsg(std::make_unique<GameLvInfoMsg>());
        EventManager::Update();
        EXPECT_EQ(l->seen, 1);
    }  // freed with its world: a call now would write into freed memory (the sanitizer build sees it)
    EventManager::AddMsg(std::make_unique<GameLvInfoMsg>());
    EventManager::Update();
    EXPECT_EQ(EventManager::ChainLength<GameLvInfoMsg>(), 1u);
    EventManager::Reset();
}

}  // namespace
