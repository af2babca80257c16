// Coroutine frame pool and the two kinds of wait.
#include "engine/core/Routine.h"

#include <array>
#include <cstdlib>
#include <exception>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// Frames are recycled by size class (64-byte steps up to 2 KiB), so starting the same
// sequences again and again reaches a steady state with no heap traffic.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;

struct FramePool {
    std::array<std::vector<void*>, kClasses> free;
    std::array<std::size_t, kClasses> made{};  // frames taken from malloc, by class
    ~FramePool() {
        for (auto& list : free)
            for (void* p : list) std::free(p);
    }
};
FramePool& pool() {
    static FramePool p;
    return p;
}
std::size_t classOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t cls = classOf(size);
    if (cls < kClasses) {
        auto& list = pool().free[cls];
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            return p;
        }
        if (void* p = std::malloc(cls * kClassBytes)) {
            // Every frame made can come back at once; the list has room for all of them
            // now, so ending a sequence never grows it.
            std::size_t made = ++pool().made[cls];
            if (list.capacity() < made) list.reserve(made * 2);
            return p;
        }
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    std::size_t cls = classOf(size);
    if (cls < kClasses) {
        pool().free[cls].push_back(p);
        return;
    }
    std::free(p);
}

void Routine::promise_type::unhandled_exception() noexcept {
    Log::error("A timed sequence threw an exception; the game cannot continue safely.");
    std::terminate();
}

void WaitSeconds::await_suspend(std::coroutine_handle<>) const noexcept { Engine::current().suspendCurrentFor(seconds); }

void NextFrame::await_suspend(std::coroutine_handle<>) const noexcept { Engine::current().suspendCurrentToNextFrame(); }

}  // namespace eng
