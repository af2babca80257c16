// Generation-checked references to scene objects and components.
//
// Every object and component takes a slot in one table when it is made and gives it back
// when it is destroyed; the slot's generation then moves on, so any Ref still holding the
// old generation reads as empty. This is what lets a stage keep `GameManager::instance`
// in a static without dangling once the stage's objects are gone.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/SizePool.h"

namespace eng {

class Tracked {
public:
    Tracked();
    virtual ~Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    // Scene objects and components come and go all through a run; their memory is
    // recycled (a new instance in the memory of one gone before).
    static void* operator new(std::size_t bytes) { return pool::take(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { pool::give(p, bytes); }

    uint32_t slotIndex() const { return slot_; }
    uint32_t slotGeneration() const { return generation_; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

namespace detail {
struct Slot {
    Tracked* ptr = nullptr;
    uint32_t generation = 1;
};
// The one table. Slot 0 is never handed out, so a default Ref is empty.
// Every Ref read goes through here: inline, so a read is a few loads rather than a call.
inline std::vector<Slot>& slotTable() {
    static std::vector<Slot> table(1);  // slot 0 stays empty forever
    return table;
}
inline Tracked* lookup(uint32_t index, uint32_t generation) {
    auto& t = slotTable();
    if (index == 0 || index >= t.size()) return nullptr;
    const Slot& s = t[index];
    return s.generation == generation ? s.ptr : nullptr;
}
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: implicit on purpose, refs are taken from plain pointers everywhere
        if (p) {
            index_ = p->slotIndex();
            generation_ = p->slotGeneration();
        }
    }
    // Upward only (a Ref<Derived> is a Ref<Base>); the way down is refCast, which checks.
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return static_cast<T*>(detail::lookup(index_, generation_)); }
    // Reaching through an empty Ref is never legal: it is refused in developer builds.
    T* operator->() const { return live(); }
    T& operator*() const { return *live(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    void reset() { index_ = generation_ = 0; }

private:
    T* live() const {
        T* p = get();
        POLYRUN_REFUSE_IF(!p, "an empty Ref (its object destroyed, or never set) was dereferenced",
                          "test the Ref first (if (ref) ...) or take ref.get() and check it for null");
        return p;
    }
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// The checked way down: the Ref as a Ref<T> when it refers to a T, else an empty one.
template <class T, class U>
Ref<T> refCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace eng
