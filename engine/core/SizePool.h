// Memory recycled by size class for what a running game makes and unmakes all the time:
// scene objects and their components (a pickup or an obstacle is a new instance each time
// it spawns), their child and component lists, and the frames of timed sequences. A block
// given back goes on its class's free list and the next request of that class takes it, so
// once a stage has spawned what it spawns, spawning again touches no heap.
//
// Blocks come from operator new (an allocation counter sees every refill) and are never
// handed back to it. Each thread has its own lists; the game makes its objects on one.
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace eng::pool {

// Up to this size a block is recycled; larger ones go straight to operator new.
inline constexpr std::size_t kLargestPooled = 4096;

void* take(std::size_t bytes);
void give(void* block, std::size_t bytes) noexcept;
// Blocks taken from operator new so far on this thread (for tests and benchmarks).
std::size_t blocksMade();

// Blocks taken together and all given back when the hold ends: what a build held back by
// Engine::reserveFor leaves on the free lists besides its objects (the memory its hooks would
// take). Not for a frame: the hold's own list is on the heap.
class Hold {
public:
    Hold() = default;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold();
    void take(std::size_t bytes);

private:
    std::vector<std::pair<void*, std::size_t>> blocks_;
};

// A standard allocator on the pool, for containers that live and die with pooled objects.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() noexcept = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        return static_cast<T*>(take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using Vector = std::vector<T, Allocator<T>>;

}  // namespace eng::pool
