// Multi-frame routines as C++20 coroutines. A routine is started on a behaviour, runs at once up
// to its first wait, and is resumed by the world's frame loop; it ends with its behaviour.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>

class World;

class Routine {
public:
    enum class Wait { None, Frame, Time };

    struct promise_type {
        Wait wait = Wait::None;
        uint64_t waitFrame = 0;   // frame in which the wait began
        double waitUntil = 0;     // game time at which a timed wait ends
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    // Hands the coroutine frame over to the scheduler.
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

// co_await NextFrame{}: resume in the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await Seconds{0.3f}: resume once this much scaled game time has passed (never in the same frame).
struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
