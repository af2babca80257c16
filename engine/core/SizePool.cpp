// Size-class free lists, linked through the free blocks themselves so that giving a block
// back never allocates.
#include "engine/core/SizePool.h"

#include <array>

namespace eng::pool {

namespace {
constexpr std::size_t kStep = 16;  // operator new's alignment; every class a multiple of it
constexpr std::size_t kClasses = kLargestPooled / kStep + 1;

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::array<FreeBlock*, kClasses> head{};
    std::size_t made = 0;
};
thread_local Lists lists;

std::size_t classOf(std::size_t bytes) { return (bytes + kStep - 1) / kStep; }
}  // namespace

void* take(std::size_t bytes) {
    const std::size_t cls = classOf(bytes ? bytes : 1);
    if (cls >= kClasses) return ::operator new(bytes);
    if (FreeBlock* b = lists.head[cls]) {
        lists.head[cls] = b->next;
        return b;
    }
    ++lists.made;
    return ::operator new(cls * kStep);
}

void give(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t cls = classOf(bytes ? bytes : 1);
    if (cls >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = lists.head[cls];
    lists.head[cls] = b;
}

std::size_t blocksMade() { return lists.made; }

void Hold::take(std::size_t bytes) { blocks_.emplace_back(pool::take(bytes), bytes); }

Hold::~Hold() {
    for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it) give(it->first, it->second);
}

}  // namespace eng::pool
