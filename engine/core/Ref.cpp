// The slot table behind Ref: slots are recycled with a new generation.
#include "engine/core/Ref.h"

namespace eng {

namespace detail {
namespace {
std::vector<uint32_t>& freeSlots() {
    static std::vector<uint32_t> list;
    return list;
}
}  // namespace
}  // namespace detail

Tracked::Tracked() {
    auto& table = detail::slotTable();
    auto& freeList = detail::freeSlots();
    if (!freeList.empty()) {
        slot_ = freeList.back();
        freeList.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(table.size());
        table.push_back({});
        // Every slot can end up on the free list; room for all of them now keeps the
        // destructor (a pickup or bullet going away mid-run) off the heap.
        if (freeList.capacity() < table.capacity()) freeList.reserve(table.capacity());
    }
    table[slot_].ptr = this;
    generation_ = table[slot_].generation;
}

Tracked::~Tracked() {
    auto& table = detail::slotTable();
    table[slot_].ptr = nullptr;
    ++table[slot_].generation;  // every Ref to this object now reads as empty
    detail::freeSlots().push_back(slot_);
}

}  // namespace eng
