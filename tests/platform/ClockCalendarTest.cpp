#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"

using namespace hx;

namespace {

// Seconds since 1970 of dates around the calendar's edges: the epoch, the 32-bit rollover, leap days
// of the 4-, 100- and 400-year rules, month ends and the first and last four-digit years. The seconds
// are the proleptic Gregorian ones any other calendar library gives.
TEST(ClockCalendar, EdgeDatesMapToTheirSeconds) {
    struct Case {
        CivilTime c;
        std::int64_t seconds;
    };
    const std::vector<Case> cases = {
        {{1970, 1, 1, 0, 0, 0}, 0},
        {{1969, 12, 31, 23, 59, 59}, -1},
        {{2038, 1, 19, 3, 14, 7}, 2147483647},
        {{2038, 1, 19, 3, 14, 8}, 2147483648},
        {{2000, 2, 29, 0, 0, 0}, 951782400},
        {{2000, 3, 1, 0, 0, 0}, 951868800},
        {{1900, 2, 28, 23, 59, 59}, -2203891201},
        {{1900, 3, 1, 0, 0, 0}, -2203891200},
        {{2100, 2, 28, 12, 0, 0}, 4107499200},
        {{2100, 3, 1, 0, 0, 0}, 4107542400},
        {{2024, 2, 29, 23, 59, 59}, 1709251199},
        {{2023, 12, 31, 23, 59, 59}, 1704067199},
        {{2026, 4, 30, 0, 0, 0}, 1777507200},
        {{2026, 6, 30, 23, 59, 59}, 1782863999},
        {{1600, 2, 29, 0, 0, 0}, -11670998400},
        {{2400, 2, 29, 0, 0, 0}, 13574563200},
        {{1, 1, 1, 0, 0, 0}, -62135596800},
        {{9999, 12, 31, 23, 59, 59}, 253402300799},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Clock::fromCivil(c.c.year, c.c.month, c.c.day, c.c.hour, c.c.minute, c.c.second).seconds, c.seconds);
        EXPECT_EQ(Clock::toCivil(DateTime{c.seconds}), c.c);
    }
}

TEST(ClockCalendar, LeapYearsAndMonthLengths) {
    struct Case {
        std::int64_t year;
        bool leap;
    };
    const std::vector<Case> years = {{1970, false}, {1972, true}, {1900, false}, {2000, true},   {2038, false},
                                     {2100, false}, {2400, true}, {0, true},     {-1, false},    {-4, true},
                                     {-100, false}, {-400, true}, {40000, true}, {40100, false}, {-40100, false}};
    for (const auto& y : years) {
        SCOPED_TRACE(y.year);
        EXPECT_EQ(Clock::isLeapYear(y.year), y.leap);
        EXPECT_EQ(Clock::daysInMonth(y.year, 2), y.leap ? 29 : 28);
    }
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(Clock::daysInMonth(2026, m), lengths[m - 1]);
        // The last day of each month is followed by the first of the next.
        EXPECT_EQ(Clock::fromCivil(2026, m, lengths[m - 1] + 1, 0, 0, 0), Clock::fromCivil(2026, m + 1, 1, 0, 0, 0));
    }
    EXPECT_EQ(Clock::daysInMonth(2026, 0), 0);
    EXPECT_EQ(Clock::daysInMonth(2026, 13), 0);
}

// Years far outside the four-digit range still follow the 400-year cycle of 146097 days, in both
// directions, and read back to the same fields.
TEST(ClockCalendar, FarYearsRepeatTheFourHundredYearCycle) {
    const std::int64_t cycle = 146097LL * 86400;
    for (const std::int64_t shift : {-1000LL, -100LL, -1LL, 1LL, 100LL, 1000LL}) {
        for (const CivilTime& c :
             {CivilTime{2024, 2, 29, 6, 7, 8}, CivilTime{1970, 1, 1, 0, 0, 0}, CivilTime{2100, 12, 31, 23, 59, 59}}) {
            SCOPED_TRACE(std::to_string(shift) + " cycles from " + std::to_string(c.year));
            const DateTime near = Clock::fromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second);
            const DateTime far = Clock::fromCivil(c.year + shift * 400, c.month, c.day, c.hour, c.minute, c.second);
            EXPECT_EQ(far.seconds - near.seconds, shift * cycle);
            CivilTime expected = c;
            expected.year += shift * 400;
            EXPECT_EQ(Clock::toCivil(far), expected);
        }
    }
}

} // namespace
