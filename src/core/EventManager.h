// The message bus: senders queue messages, the game pumps the queue once per frame (at most
// ten deliveries), and every handler subscribed under a message's key is called with it.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseMsg.h"

// A handler, identified by (receiver, method): two built separately from the same pair are equal.
// A receiver that is a behaviour is watched: once it is destroyed its handler is skipped rather
// than called on freed memory (it stays in the chain until unsubscribed).
struct EventDelegate {
    void* receiver = nullptr;
    void (*thunk)(void*, BaseMsg&) = nullptr;
    std::weak_ptr<char> life;
    bool watched = false;

    bool Alive() const { return !watched || !life.expired(); }
    void operator()(BaseMsg& m) const {
        if (Alive()) thunk(receiver, m);
    }
    bool operator==(const EventDelegate& o) const { return receiver == o.receiver && thunk == o.thunk; }

    template <auto Method, class R>
    static EventDelegate Of(R* r) {
        EventDelegate d{r, [](void* p, BaseMsg& m) { (static_cast<R*>(p)->*Method)(m); }, {}, false};
        if constexpr (requires { r->GetLifetime().Token(); }) {
            d.life = r->GetLifetime().Token();
            d.watched = true;
        }
        return d;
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
