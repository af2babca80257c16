// Painting the stages' art in parallel where the platform has threads (the desktop), one
// after another where it has none (the web build).
#pragma once

#include <cstddef>
#include <functional>

namespace content::art {

// Calls job(0) .. job(count - 1), each once, and returns when all are done.
void runJobs(size_t count, const std::function<void(size_t)>& job);

}  // namespace content::art
