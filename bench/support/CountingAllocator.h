// Counts every heap allocation of the benchmark process, so a steady-state frame that
// allocates shows up as a non-zero counter. Include it in exactly one file of a benchmark
// program: it replaces the global operator new and delete.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench_support {

inline std::atomic<uint64_t> allocationCount{0};
// The same, made by the thread that reads it: a frame's own allocations, without those of a
// worker that happens to run beside it (the look painter, the save writer).
inline thread_local uint64_t threadAllocationCount = 0;
// Called with the size of every allocation after it is counted (a benchmark may trace).
inline void (*allocationHook)(std::size_t) = nullptr;

inline uint64_t allocations() { return allocationCount.load(std::memory_order_relaxed); }
inline uint64_t threadAllocations() { return threadAllocationCount; }

inline void* countedAlloc(std::size_t n) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocationCount;
    if (allocationHook) allocationHook(n);
    return std::malloc(n ? n : 1);
}

inline void* countedAlignedAlloc(std::size_t n, std::align_val_t a) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocationCount;
    if (allocationHook) allocationHook(n);
    std::size_t al = static_cast<std::size_t>(a);
    return std::aligned_alloc(al, (n + al - 1) / al * al);
}

}  // namespace bench_support

void* operator new(std::size_t n) {
    if (void* p = bench_support::countedAlloc(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return bench_support::countedAlloc(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return bench_support::countedAlloc(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = bench_support::countedAlignedAlloc(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return ::operator new(n, a); }
// Our operator new takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
