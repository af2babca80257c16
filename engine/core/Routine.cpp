// Coroutine frames and the two kinds of wait.
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SizePool.h"

namespace eng {

// Frames come from the size-class pool, so starting the same sequences again and again
// reaches a steady state with no heap traffic.
void* Routine::promise_type::operator new(std::size_t size) { return pool::take(size); }

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept { pool::give(p, size); }

void Routine::promise_type::unhandled_exception() noexcept {
    Log::error("A timed sequence threw an exception; the game cannot continue safely.");
    std::terminate();
}

void WaitSeconds::await_suspend(std::coroutine_handle<>) const noexcept { Engine::current().suspendCurrentFor(seconds); }

void NextFrame::await_suspend(std::coroutine_handle<>) const noexcept { Engine::current().suspendCurrentToNextFrame(); }

}  // namespace eng
