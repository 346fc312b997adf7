/*
 * Pins down the conversions between calendar fields, ISO text and a count of seconds, and the
 * clock that can be frozen, advanced and released. The conversion tests go from fields to DateTime
 * to text and back, so a mistake in one direction shows up against the other. The time set through
 * Clock is static state that outlives a test, so the fixture resets it after each one.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/Clock.h"

using namespace hx;

namespace {

struct ClockTest : ::testing::Test {
    // TearDown also runs after a failed ASSERT, so a frozen or shifted time can't leak into the
    // next test.
    void TearDown() override { Clock::setNow(std::nullopt); }
};

TEST_F(ClockTest, IsoTextRoundTrips) {
    struct Case {
        CivilTime c;
        const char* iso;
    };
    const std::vector<Case> cases = {
        {{2026, 12, 22, 21, 5, 9}, "2026-12-22T21:05:09"},
        {{1970, 1, 1, 0, 0, 0}, "1970-01-01T00:00:00"},
        {{1969, 12, 31, 23, 59, 59}, "1969-12-31T23:59:59"},
        {{1, 1, 1, 0, 0, 0}, "0001-01-01T00:00:00"}, // the zero date the life timer compares against
        {{2024, 2, 29, 12, 30, 0}, "2024-02-29T12:30:00"},
        {{2000, 2, 29, 0, 0, 1}, "2000-02-29T00:00:01"},
        {{9999, 12, 31, 23, 59, 59}, "9999-12-31T23:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iso);
        const DateTime t = Clock::fromCivil(c.c.year, c.c.month, c.c.day, c.c.hour, c.c.minute, c.c.second);
        EXPECT_EQ(Clock::toIso(t), c.iso);
        EXPECT_EQ(Clock::toCivil(t), c.c);
        const auto parsed = Clock::parseIso(c.iso);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, t);
    }
    // The count starts at 1970-01-01T00:00:00; one day and one second later is 86400 + 1.
    EXPECT_EQ(Clock::fromCivil(1970, 1, 1, 0, 0, 0).seconds, 0);
    EXPECT_EQ(Clock::fromCivil(1970, 1, 2, 0, 0, 1).seconds, 86401);
}

TEST_F(ClockTest, StrictParseRejectsEverythingElse) {
    // Many rows have exactly the 19 characters of a valid text, so checking the length is not
    // enough: the one-digit month is made up for by a trailing X, and the last row has a NUL where
    // the final digit belongs, kept by the explicit length.
    const std::vector<std::string> bad = {
        "",
        "12/22/2026 9:05 PM",
        "22.12.2026 21:05:09",
        "22/12/2026 21:05:09",
        "2026-12-22",
        "2026-12-22 21:05:09",
        "2026-12-22T21:05",
        "2026-12-22T21:05:09Z",
        "2026-12-22T21:05:09+01:00",
        "2026-12-22T21:05:09.5",
        " 2026-12-22T21:05:09",
        "2026-12-22T21:05:09 ",
        "2026-1-22T21:05:09X",
        "+026-12-22T21:05:09",
        "2026-12-22t21:05:09",
        "2026-13-01T00:00:00",
        "2026-00-01T00:00:00",
        "2026-12-00T00:00:00",
        "2026-12-32T00:00:00",
        "2026-04-31T00:00:00",
        "2026-02-29T00:00:00", // 2026 is no leap year
        "1900-02-29T00:00:00", // nor is 1900
        "2026-12-22T24:00:00",
        "2026-12-22T23:60:00",
        "2026-12-22T23:59:60",
        "abcd-ef-ghTij:kl:mn",
        std::string("2026-12-22T21:05:0\0", 19),
    };
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Clock::parseIso(text));
    }
    // Counterparts to the refused dates above: 2024 is divisible by 4, and 2000 is a leap year
    // because it is divisible by 400, which 1900 is not.
    EXPECT_TRUE(Clock::parseIso("2024-02-29T00:00:00"));
    EXPECT_TRUE(Clock::parseIso("2000-02-29T00:00:00"));
}

TEST_F(ClockTest, DifferencesInSecondsAcrossMonthsAndLeapYears) {
    struct Case {
        const char *from, *to;
        std::int64_t seconds;
    };
    const std::int64_t day = 86400;
    // The year-end row is 15 minutes to midnight plus 15 seconds, 915 in all; the last row runs
    // backwards and must come out negative.
    const std::vector<Case> cases = {
        {"2024-02-28T00:00:00", "2024-03-01T00:00:00", 2 * day},
        {"2023-02-28T00:00:00", "2023-03-01T00:00:00", day},
        {"2000-02-28T00:00:00", "2000-03-01T00:00:00", 2 * day},
        {"1900-02-28T00:00:00", "1900-03-01T00:00:00", day},
        {"2026-01-31T23:59:59", "2026-02-01T00:00:00", 1},
        {"2026-12-31T23:45:00", "2027-01-01T00:00:15", 15 * 60 + 15},
        {"2024-01-01T00:00:00", "2025-01-01T00:00:00", 366 * day},
        {"2026-01-01T00:00:00", "2027-01-01T00:00:00", 365 * day},
        {"2026-03-31T10:00:00", "2026-04-30T10:00:00", 30 * day},
        {"2026-05-01T10:15:00", "2026-05-01T10:00:00", -15 * 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const auto a = Clock::parseIso(c.from), b = Clock::parseIso(c.to);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(b->seconds - a->seconds, c.seconds);
    }
}

// Unlike parseIso, fromCivil takes fields outside their range and carries them into the next
// larger one. The last case has 909 seconds, which is 15 minutes and 9 seconds, so 21:05 becomes
// 21:20:09.
TEST_F(ClockTest, CivilFieldsCarryOver) {
    EXPECT_EQ(Clock::fromCivil(2026, 13, 1, 0, 0, 0), Clock::fromCivil(2027, 1, 1, 0, 0, 0));
    EXPECT_EQ(Clock::fromCivil(2026, 0, 1, 0, 0, 0), Clock::fromCivil(2025, 12, 1, 0, 0, 0));
    EXPECT_EQ(Clock::fromCivil(2026, 1, 1, 0, 0, -1), Clock::fromCivil(2025, 12, 31, 23, 59, 59));
    EXPECT_EQ(Clock::fromCivil(2024, 2, 30, 0, 0, 0), Clock::fromCivil(2024, 3, 1, 0, 0, 0));
    EXPECT_EQ(Clock::fromCivil(2026, 12, 22, 21, 5, 9 + 900), Clock::fromCivil(2026, 12, 22, 21, 20, 9));
}

TEST_F(ClockTest, ConsecutiveDaysWalkTheCalendar) {
    // Walks day by day through four centuries: every step must land on the next calendar day.
    CivilTime prev = Clock::toCivil(Clock::fromCivil(1799, 12, 31, 12, 0, 0));
    // 146097 days are 400 Gregorian years, after which the leap-year pattern repeats; 366 more go
    // past that point. The day field itself grows to 146494, so carrying is tested over centuries
    // too.
    for (std::int64_t d = 1; d <= 146097 + 366; ++d) {
        const DateTime t = Clock::fromCivil(1799, 12, 31 + static_cast<int>(d), 12, 0, 0);
        const CivilTime c = Clock::toCivil(t);
        const bool nextDay = c.year == prev.year && c.month == prev.month && c.day == prev.day + 1;
        // A new month counts only if the previous day was the last of its month: 1 March may
        // follow 28 February in 1900 but not in 2000.
        const bool nextMonth = c.year == prev.year && c.month == prev.month + 1 && c.day == 1 &&
                               prev.day == Clock::daysInMonth(prev.year, prev.month);
        const bool nextYear =
            c.year == prev.year + 1 && c.month == 1 && c.day == 1 && prev.month == 12 && prev.day == 31;
        ASSERT_TRUE(nextDay || nextMonth || nextYear) << Clock::toIso(t);
        // The normalised fields must lead back to the same instant as the overflowing day number.
        ASSERT_EQ(Clock::fromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second), t);
        prev = c;
    }
}

TEST_F(ClockTest, FrozenClockCanBeSetAndAdvanced) {
    const DateTime start = Clock::fromCivil(2026, 12, 22, 21, 5, 9);
    Clock::setNow(start);
    EXPECT_TRUE(Clock::isFrozen());
    EXPECT_EQ(Clock::now(), start);
    EXPECT_EQ(Clock::now(), start); // frozen: no time passes by itself
    // 2701 seconds are 45 minutes and 1 second, which takes 21:05:09 to 21:50:10.
    Clock::advance(2701);
    EXPECT_EQ(Clock::now().seconds - start.seconds, 2701);
    EXPECT_EQ(Clock::toIso(Clock::now()), "2026-12-22T21:50:10");
    Clock::setNow(std::nullopt);
    EXPECT_FALSE(Clock::isFrozen());
}

TEST_F(ClockTest, RealClockGivesLocalTime) {
    // An independent reading through the C library; tm_year counts from 1900 and tm_mon from 0,
    // hence the offsets.
    auto local = [] {
        const std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        return Clock::fromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    };
    const DateTime before = local();
    const DateTime now = Clock::now();
    const DateTime after = local();
    // Two bounds instead of one equality, since the second may change between the readings.
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);

    // On the real clock, advance() shifts what now() reports; setNow() undoes it.
    Clock::advance(3600);
    const DateTime shifted = Clock::now();
    // local() is read after shifted and may already be one second further on, so 3599 is accepted.
    EXPECT_GE(shifted.seconds - local().seconds, 3599);
    Clock::setNow(std::nullopt);
    // If the shift were still in place, now() would be an hour ahead and this would fail.
    EXPECT_LE(Clock::now(), local());
}

} // namespace
