// The message bus.
#include "core/EventManager.h"

#include <algorithm>
#include <exception>

#include "platform/Log.h"

namespace {
struct Bus {
    std::map<std::string, std::vector<EventDelegate>, std::less<>> dic;
    std::deque<std::unique_ptr<BaseMsg>> list;
    int msgNum = 0;
    // Chains are copied before a delivery so that changes made by handlers wait for the next
    // one; the copies reuse these buffers (one per nesting depth) to stay allocation-free.
    std::deque<std::vector<EventDelegate>> scratch;  // a deque keeps outer buffers in place
    size_t depth = 0;
};
Bus& B() {
    static Bus bus;
    return bus;
}
}  // namespace

void EventManager::AddDic(const std::string& str, EventDelegate d) { B().dic[str].push_back(d); }

void EventManager::ReDic(const std::string& str, EventDelegate d) {
    auto it = B().dic.find(str);
    if (it == B().dic.end()) return;
    auto& chain = it->second;
    auto last = std::find(chain.rbegin(), chain.rend(), d);
    if (last != chain.rend()) chain.erase(std::next(last).base());
    if (chain.empty()) B().dic.erase(it);
}

void EventManager::Fire(BaseMsg& msg) {
    Bus& b = B();
    auto it = b.dic.find(msg.proName);
    if (it == b.dic.end()) return;
    if (b.scratch.size() <= b.depth) b.scratch.resize(b.depth + 1);
    std::vector<EventDelegate>& chain = b.scratch[b.depth];
    chain.assign(it->second.begin(), it->second.end());
    ++b.depth;
    struct Leave {
        size_t& d;
        ~Leave() { --d; }
    } leave{b.depth};
    for (const EventDelegate& d : chain) d(msg);
}

void EventManager::AddMsg(std::unique_ptr<BaseMsg> msg) {
    B().list.push_back(std::move(msg));
    ++B().msgNum;
}

void EventManager::Update() {
    Bus& b = B();
    for (int i = 0; i < defaultNum; ++i) {
        if (b.msgNum <= 0 || b.list.empty()) break;
        std::unique_ptr<BaseMsg> msg = std::move(b.list.front());
        b.list.pop_front();
        if (!msg) {
            b.msgNum = 0;
            return;
        }
        --b.msgNum;
        try {
            Fire(*msg);
        } catch (const std::exception& e) {
            // A failing handler ends this frame's delivery; the message is not retried.
            Log::Write(std::string("消息处理失败：") + msg->proName + " " + e.what());
            return;
        }
    }
}

int EventManager::MsgNum() { return B().msgNum; }
size_t EventManager::QueueLength() { return B().list.size(); }
size_t EventManager::ChainLength(const std::string& key) {
    auto it = B().dic.find(key);
    return it == B().dic.end() ? 0 : it->second.size();
}

void EventManager::Reset() {
    B().dic.clear();
    B().list.clear();
    B().msgNum = 0;
}
