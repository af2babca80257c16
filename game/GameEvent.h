// A list of parameterless callbacks: subscribing appends, raising calls them in order.
// Nothing unsubscribes; subscribers live and die with the stage that holds the event.
#pragma once

#include <functional>
#include <vector>

namespace game {

class GameEvent {
public:
    void subscribe(std::function<void()> fn) { subscribers_.push_back(std::move(fn)); }
    void raise() const {
        // Index loop over a size fixed at the start: a handler may subscribe more.
        size_t n = subscribers_.size();
        for (size_t i = 0; i < n; ++i) subscribers_[i]();
    }
    size_t subscriberCount() const { return subscribers_.size(); }

private:
    std::vector<std::function<void()>> subscribers_;
};

}  // namespace game
