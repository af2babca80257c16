// A calendar day (UTC), the key of the daily run: its text form YYYY-MM-DD, its order and
// the clock it is read from.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct CalendarDate {
    int year = 1970;
    int month = 1;
    int day = 1;

    // Strictly "YYYY-MM-DD" for a real day of the years 2000 to 9999; nothing else.
    static std::optional<CalendarDate> parse(std::string_view text);
    // The day `days` days after 1970-01-01.
    static CalendarDate fromDayNumber(int64_t days);
    int64_t dayNumber() const;  // days since 1970-01-01: ordering and distance
    std::string text() const;   // YYYY-MM-DD

    auto operator<=>(const CalendarDate&) const = default;
};

// The UTC calendar day of now, read from the system clock (a test sets its own clock: a
// function giving seconds since 1970-01-01 UTC; an empty one restores the system's).
class UtcClock {
public:
    static CalendarDate today();
    static void setForTests(std::function<int64_t()> secondsSinceEpoch);
};

}  // namespace game
