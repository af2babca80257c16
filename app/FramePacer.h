// When the window's next picture is due under a cap of so many pictures a second. The
// steps of play do not follow it: they keep to real time whatever the pictures do.
#pragma once

#include <algorithm>
#include <chrono>

namespace app {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // True when a picture at `now` keeps to the cap, and then the next one is booked a
    // period after this one's due time (so the pictures keep an even beat). A display's
    // frames come a little early or late: up to an eighth of a period early still counts,
    // so a 60 Hz display at a cap of 60 never falls to 30. A run that fell more than a
    // period behind starts its beat afresh.
    bool due(Clock::time_point now, int cap) {
        const Clock::duration p = period(cap);
        if (now + p / 8 < next_) return false;
        next_ = now - next_ > p ? now + p : next_ + p;
        return true;
    }
    // The earliest moment the next picture counts as due.
    Clock::time_point earliest(int cap) const { return next_ - period(cap) / 8; }

private:
    static Clock::duration period(int cap) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(cap, 1)));
    }
    Clock::time_point next_{};
};

}  // namespace app
