#include "platform/Clock.h"

#include <chrono>
#include <ctime>
#include <fmt/format.h>

namespace hx {

namespace {

std::optional<DateTime> frozen;
std::int64_t offset = 0;

// C++ division rounds toward zero; this rounds down. Second -1 falls on day -1, not day 0, which
// leaves 86399 as its time of day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The calendar is <chrono>'s (proleptic Gregorian). Its year holds only -32767..32767, while our
// fields are 64-bit: a year outside is brought into range by whole 400-year cycles, which repeat the
// calendar exactly (146097 days each), and the cycles are added back afterwards.
constexpr std::int64_t kCycleYears = 400, kCycleDays = 146097;

// The year of the same place in the cycle inside <chrono>'s range (0-399).
std::chrono::year yearInCycle(std::int64_t y) {
    return std::chrono::year{static_cast<int>(y - floorDiv(y, kCycleYears) * kCycleYears)};
}

// Days since 1970-01-01 of the first of the month (month 1-12).
std::int64_t daysFromCivil(std::int64_t y, int m) {
    const std::chrono::year_month_day date{yearInCycle(y), std::chrono::month{static_cast<unsigned>(m)},
                                           std::chrono::day{1}};
    return std::chrono::sys_days{date}.time_since_epoch().count() + floorDiv(y, kCycleYears) * kCycleDays;
}

void civilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
    const std::int64_t cycles = floorDiv(z, kCycleDays);
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{static_cast<int>(z - cycles * kCycleDays)}}};
    y = static_cast<int>(date.year()) + cycles * kCycleYears;
    m = static_cast<int>(static_cast<unsigned>(date.month()));
    d = static_cast<int>(static_cast<unsigned>(date.day()));
}

// The caller must make sure that pos + count lies within s; parseIso() checks the length first.
bool digits(std::string_view s, std::size_t pos, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const char c = s[i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

} // namespace

DateTime Clock::now() {
    if (frozen) return *frozen;
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&t, &local)) return DateTime{static_cast<std::int64_t>(t) + offset};
    // The local fields are encoded as they stand, so the count follows the wall clock, including
    // its jumps at daylight saving changes.
    DateTime d =
        fromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    d.seconds += offset;
    return d;
}

void Clock::setNow(std::optional<DateTime> fixed) {
    frozen = fixed;
    offset = 0;
}

void Clock::advance(std::int64_t seconds) {
    if (frozen)
        frozen->seconds += seconds;
    else
        offset += seconds;
}

bool Clock::isFrozen() {
    return frozen.has_value();
}

bool Clock::isLeapYear(std::int64_t y) {
    return yearInCycle(y).is_leap();
}

int Clock::daysInMonth(std::int64_t y, int month) {
    if (month < 1 || month > 12) return 0;
    const auto last = yearInCycle(y) / std::chrono::month{static_cast<unsigned>(month)} / std::chrono::last;
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

DateTime Clock::fromCivil(std::int64_t y, int mo, int d, int h, int mi, int s) {
    // Carry the month into the year first; days, hours, minutes and seconds are linear.
    const std::int64_t m0 = static_cast<std::int64_t>(mo) - 1;
    y += floorDiv(m0, 12);
    const int m = static_cast<int>(m0 - floorDiv(m0, 12) * 12) + 1;
    const std::int64_t days = daysFromCivil(y, m) + (static_cast<std::int64_t>(d) - 1);
    return DateTime{days * 86400 + static_cast<std::int64_t>(h) * 3600 + static_cast<std::int64_t>(mi) * 60 + s};
}

CivilTime Clock::toCivil(DateTime t) {
    const std::int64_t days = floorDiv(t.seconds, 86400);
    const std::int64_t rest = t.seconds - days * 86400;
    CivilTime c;
    civilFromDays(days, c.year, c.month, c.day);
    c.hour = static_cast<int>(rest / 3600);
    c.minute = static_cast<int>(rest / 60 % 60);
    c.second = static_cast<int>(rest % 60);
    return c;
}

std::string Clock::toIso(DateTime t) {
    const CivilTime c = toCivil(t);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", c.year, c.month, c.day, c.hour, c.minute, c.second);
}

std::optional<DateTime> Clock::parseIso(std::string_view s) {
    // Exactly YYYY-MM-DDTHH:MM:SS: no zone, no fractions, no spaces, years 0000-9999.
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    int y, mo, d, h, mi, sec;
    if (!digits(s, 0, 4, y) || !digits(s, 5, 2, mo) || !digits(s, 8, 2, d) || !digits(s, 11, 2, h) ||
        !digits(s, 14, 2, mi) || !digits(s, 17, 2, sec))
        return std::nullopt;
    // Checked here because fromCivil() would carry 30 February into March instead of refusing it.
    if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    return fromCivil(y, mo, d, h, mi, sec);
}

} // namespace hx
