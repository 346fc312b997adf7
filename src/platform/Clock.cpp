/*
 * Keeps local time as a plain count of seconds and converts between that count, calendar fields
 * and ISO text. Both directions go through a day number counted from 1970-01-01, rounding down so
 * that earlier dates work too. A frozen value and an offset, shared by the whole program, decide
 * what now() answers.
 */
#include "platform/Clock.h"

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

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Years start in March here, so January and February count to the year before and a leap day
    // comes last.
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // Day within the March-based year. For 1 May the month term is (153 * 2 + 2) / 5 = 61, the
    // days of March and April.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing. The last day of an era, 146096, becomes 145999 and
    // gives year 399; undivided by this correction it would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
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
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int Clock::daysInMonth(std::int64_t y, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(y) ? 29 : days[month - 1];
}

DateTime Clock::fromCivil(std::int64_t y, int mo, int d, int h, int mi, int s) {
    // Carry the month into the year first; days, hours, minutes and seconds are linear.
    const std::int64_t m0 = static_cast<std::int64_t>(mo) - 1;
    // Month 0 gives m0 = -1, which is December of the year before.
    y += floorDiv(m0, 12);
    const int m = static_cast<int>(m0 - floorDiv(m0, 12) * 12) + 1;
    // Counting from the first of the month lets d run over: day 0 of March is the last day of
    // February.
    const std::int64_t days = daysFromCivil(y, m, 1) + (static_cast<std::int64_t>(d) - 1);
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
