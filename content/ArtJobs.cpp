// Jobs run on threads of their own on the desktop; each writes only its own result.
#include "content/ArtJobs.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace content::art {

void runJobs(size_t count, const std::function<void(size_t)>& job) {
#if defined(__EMSCRIPTEN__)
    for (size_t i = 0; i < count; ++i) job(i);
#else
    if (count <= 1) {
        if (count) job(0);
        return;
    }
    const size_t threads = std::min<size_t>(count, std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) job(i);
    };
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
#if defined(__GLIBC__)
    // The threads' canvases were freed into arenas of their own, which the allocator keeps
    // for later; a whole stage's worth of them, kept by every painting thread, is memory
    // the game never uses again.
    malloc_trim(0);
#endif
#endif
}

}  // namespace content::art
