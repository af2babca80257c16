// A list of parameterless callbacks: subscribing appends, raising calls them in order.
// Nothing unsubscribes; subscribers live and die with the stage that holds the event.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace game {

class GameEvent {
public:
    void subscribe(std::function<void()> fn) { subscribers_.push_back(std::move(fn)); }
    void raise() const {
        stamp();
        // Index loop over a size fixed at the start: a handler may subscribe more.
        size_t n = subscribers_.size();
        for (size_t i = 0; i < n; ++i) subscribers_[i]();
    }
    size_t subscriberCount() const { return subscribers_.size(); }
    // How often the event was raised during the engine's frame number `frame` (the state
    // dump and the trace report the frame just run, so outside checks see each raise).
    int raisesInFrame(uint64_t frame) const { return lastFrame_ == frame ? raisesInLastFrame_ : 0; }

private:
    void stamp() const;
    std::vector<std::function<void()>> subscribers_;
    mutable uint64_t lastFrame_ = UINT64_MAX;
    mutable int raisesInLastFrame_ = 0;
};

}  // namespace game
