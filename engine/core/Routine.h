// Timed sequences: C++20 coroutines owned by a component.
//
//   Routine Foo::Blink() { for (;;) { ...; co_await delay; } }   // delay: a WaitSeconds member
//   startRoutine(Blink());                                         // runs at once to the first wait
//
// A wait object is built once (as a member) and awaited as often as needed: awaiting one
// does not allocate. Coroutine frames come from a small pool, so starting a sequence in a
// warm game does not touch the heap either.
#pragma once

#include <coroutine>
#include <cstddef>
#include <utility>

namespace eng {

class Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the frame to the scheduler.
    std::coroutine_handle<> release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

// Wait a number of seconds of scaled game time. Build once, await many times.
struct WaitSeconds {
    float seconds = 0.0f;
    constexpr explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

// Wait until the next frame's resume point.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

inline constexpr NextFrame nextFrame{};

}  // namespace eng
