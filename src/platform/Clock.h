#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hx {

// Local wall-clock seconds since 1970-01-01T00:00:00 local time. The value carries no zone: two
// DateTimes subtract to the seconds a player sees pass on the wall clock.
struct DateTime {
    std::int64_t seconds = 0;
    auto operator<=>(const DateTime&) const = default;
};

// A local date and time split into its fields (month 1-12, day 1-31).
struct CivilTime {
    std::int64_t year = 1970;
    int month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const CivilTime&) const = default;
};

// The one source of the local date and time. Tests and tools can freeze it; stored dates use the ISO
// 8601 text form, never a locale's form, so a stored date reads back the same on every machine.
class Clock {
public:
    static DateTime now();                             // local time, or the frozen value when set
    static void setNow(std::optional<DateTime> fixed); // freeze (nullopt = back to the real clock)
    // Moves a frozen clock forward. On the real clock it adds to an offset instead, so development
    // tools can skip time while the game runs; setNow() clears that offset.
    static void advance(std::int64_t seconds);
    static bool isFrozen();

    static std::string toIso(DateTime t);                           // "2026-12-22T21:05:09"
    static std::optional<DateTime> parseIso(std::string_view text); // strict: exactly that form
    // Fields outside their range carry over (month 13 is January of the next year, second 60 the next
    // minute), so callers can do calendar arithmetic by adding to a field.
    static DateTime fromCivil(std::int64_t y, int mo, int d, int h, int mi, int s);
    static CivilTime toCivil(DateTime t);

    static bool isLeapYear(std::int64_t y);
    static int daysInMonth(std::int64_t y, int month);
};

} // namespace hx
