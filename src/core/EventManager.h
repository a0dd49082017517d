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

    // A handler taking the base message (the key's message class is the handler's business).
    template <auto Method, class R>
    static EventDelegate Of(R* r) {
        return Watch(r, EventDelegate{r, [](void* p, BaseMsg& m) { (static_cast<R*>(p)->*Method)(m); }, {}, false});
    }
    // A handler taking its own message class. A message under the same key that is not of that
    // class (a routing-name mistake) is not delivered to it.
    template <auto Method, class M, class R>
    static EventDelegate OfTyped(R* r) {
        return Watch(r, EventDelegate{r,
                                      [](void* p, BaseMsg& m) {
                                          if (auto* t = dynamic_cast<M*>(&m)) (static_cast<R*>(p)->*Method)(*t);
                                      },
                                      {},
                                      false});
    }

private:
    template <class R>
    static EventDelegate Watch(R* r, EventDelegate d) {
        if constexpr (requires { r->GetLifetime().Token(); }) {
            d.life = r->GetLifetime().Token();
            d.watched = true;
        }
        return d;
    }
};

// What a handler `void (R::*)(M&)` receives and who it belongs to.
template <class>
struct MsgHandler;
template <class R, class M>
struct MsgHandler<void (R::*)(M&)> {
    using Receiver = R;
    using Msg = M;
};

class EventManager {
public:
    static constexpr int defaultNum = 10;

    // Typed subscriptions: `Subscribe<&Hud::OnBaseInfo>(this)` with `void OnBaseInfo(GameBaseInfoMsg&)`
    // subscribes under the message's class name; Unsubscribe takes the same pair away again.
    template <auto Method>
    static void Subscribe(typename MsgHandler<decltype(Method)>::Receiver* receiver) {
        using H = MsgHandler<decltype(Method)>;
        AddDic(KeyOf<typename H::Msg>(), EventDelegate::OfTyped<Method, typename H::Msg>(receiver));
    }
    template <auto Method>
    static void Unsubscribe(typename MsgHandler<decltype(Method)>::Receiver* receiver) {
        using H = MsgHandler<decltype(Method)>;
        ReDic(KeyOf<typename H::Msg>(), EventDelegate::OfTyped<Method, typename H::Msg>(receiver));
    }
    // The routing key of a message class: the name its constructor gives it.
    template <class M>
    static const std::string& KeyOf() {
        static const std::string key = M().proName;
        return key;
    }
    template <class M>
    static size_t ChainLength() {
        return ChainLength(KeyOf<M>());
    }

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
