// The message bus: senders queue messages, GameManager pumps the queue once per frame (at most
// ten deliveries), and every handler subscribed under a message's key is called with it.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseMsg.h"

// A handler, identified by (receiver, method): two built separately from the same pair are equal.
struct EventDelegate {
    void* receiver = nullptr;
    void (*thunk)(void*, BaseMsg&) = nullptr;
    void operator()(BaseMsg& m) const { thunk(receiver, m); }
    bool operator==(const EventDelegate&) const = default;

    template <auto Method, class R>
    static EventDelegate Of(R* r) {
        return {r, [](void* p, BaseMsg& m) { (static_cast<R*>(p)->*Method)(m); }};
    }
};

class EventManager {
public:
    static constexpr int defaultNum = 10;

    static void AddDic(const std::string& str, EventDelegate eventDelegate);
    static void ReDic(const std::string& str, EventDelegate eventDelegate);
    static void Fire(BaseMsg& baseMsg);
    // Queues for a later pump; never delivers inside this call. A null entry is allowed and
    // stops the pump that meets it.
    static void AddMsg(std::unique_ptr<BaseMsg> msg);
    static void Update();

    static int MsgNum();
    static size_t QueueLength();
    static size_t ChainLength(const std::string& key);
    // Empties the queue and the subscriptions (test fixtures; the game never clears the bus).
    static void Reset();
};
