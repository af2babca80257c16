// Civil dates from day numbers and back (the proleptic Gregorian calendar), UTC clock.
#include "game/extras/CalendarDate.h"

#include <chrono>
#include <cstdio>

namespace game {

namespace {

// Howard Hinnant's days-from-civil: exact for every Gregorian date.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day comes last, where it shifts no other month.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month:
    // January is month 10, and 1532 / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 2027-01-01: 5 * 146097 + 9802 - 719468 = 20819.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

bool digits(std::string_view s, int& out) {
    out = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return !s.empty();
}

std::function<int64_t()>& testClock() {
    static std::function<int64_t()> clock;
    return clock;
}

}  // namespace

std::optional<CalendarDate> CalendarDate::parse(std::string_view t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    CalendarDate d;
    if (!digits(t.substr(0, 4), d.year) || !digits(t.substr(5, 2), d.month) || !digits(t.substr(8, 2), d.day))
        return std::nullopt;
    // The month's range is tested before daysInMonth runs, which indexes its table with month - 1.
    if (d.year < 2000 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month))
        return std::nullopt;
    return d;
}

CalendarDate CalendarDate::fromDayNumber(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives the year. The last term
    // matters on an era's final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000
    // would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February were counted with the March year before, so the civil year is one more.
    const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

int64_t CalendarDate::dayNumber() const {
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

std::string CalendarDate::text() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

CalendarDate UtcClock::today() {
    int64_t seconds = 0;
    if (testClock()) {
        seconds = testClock()();
    } else {
        seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                      .count();
    }
    // Floor division: a clock before 1970 still lands on a real day.
    int64_t days = seconds / 86400;
    // Division truncates toward zero: -1 second gives day 0 with remainder -1, so it steps back to
    // 1969-12-31.
    if (seconds % 86400 < 0) --days;
    return CalendarDate::fromDayNumber(days);
}

void UtcClock::setForTests(std::function<int64_t()> secondsSinceEpoch) { testClock() = std::move(secondsSinceEpoch); }

}  // namespace game
