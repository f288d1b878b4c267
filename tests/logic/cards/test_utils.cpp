// Shared helpers: MD5, the hexadecimal codec of the stored record, number
// text, calendar days and the random source with its clock seam.
#include "cards/utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string DigestOf(const std::string& text) {
    char out[33];
    memset(out, 'x', sizeof(out));
    GetMD5String(text.c_str(), out);
    return std::string(out, strnlen(out, sizeof(out)));
}

}  // namespace

// ---- MD5 -------------------------------------------------------------------

TEST(MD5Test, KnownDigests) {
    struct Case {
        std::string text;
        const char* digest;
    };
    const Case cases[] = {
        // The test suite of the MD5 standard.
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
        // Lengths around the padding and block boundaries.
        {std::string(55, 'a'), "EF1772B6DFF9A122358552954AD0DF65"},
        {std::string(56, 'a'), "3B0C8AC703F828B04C6C197006D17218"},
        {std::string(63, 'a'), "B06521F39153D618550606BE297466D5"},
        {std::string(64, 'a'), "014842D480B571495A4A0363793F7367"},
        {std::string(65, 'a'), "C743A45E0D2E6A95CB859ADAE0248435"},
        {std::string(1000, 'a'), "CABE45DCC9AE5B66BA86600CCA6B8BA8"},
        // The fixed user identifier whose digest the record keeps.
        {"UUJURW2G-352F-6U00-N8W0-KO5NMZL96U99", "BE8986E076CF6BA9F9A4B51E15760666"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DigestOf(c.text), c.digest) << "length " << c.text.size();
    }
}

TEST(MD5Test, PiecewiseUpdatesMatchOneUpdate) {
    std::vector<unsigned char> message(1000);
    for (size_t i = 0; i < message.size(); ++i) {
        message[i] = static_cast<unsigned char>(i * 7 + 3);
    }
    MD5_CTX whole;
    memset(&whole, 0, sizeof(whole));
    MD5Init(&whole);
    MD5Update(&whole, message.data(), static_cast<unsigned int>(message.size()));
    MD5Final(&whole);

    for (unsigned int piece : {1u, 3u, 55u, 63u, 64u, 65u, 200u}) {
        MD5_CTX parts;
        memset(&parts, 0, sizeof(parts));
        MD5Init(&parts);
        for (size_t at = 0; at < message.size(); at += piece) {
            const unsigned int n = static_cast<unsigned int>(std::min<size_t>(piece, message.size() - at));
            MD5Update(&parts, message.data() + at, n);
        }
        MD5Final(&parts);
        EXPECT_EQ(0, memcmp(whole.digest, parts.digest, 16)) << "pieces of " << piece;
    }
}

TEST(MD5Test, NullTextGivesEmptyText) {
    char out[33];
    memset(out, 'x', sizeof(out));
    GetMD5String(nullptr, out);
    EXPECT_EQ(out[0], '\0');
    GetMD5String("abc", nullptr);  // nowhere to write: nothing happens
}

// ---- Hexadecimal codec -----------------------------------------------------

namespace {

constexpr unsigned char kGuard = 0xEE;

struct EncodeCase {
    const char* name;
    std::vector<unsigned char> data;
    bool nullData;
    bool nullText;
    int capacity;
    int expectedReturn;
    int expectedCount;
    const char* expectedText;  // what lies in the buffer before the first guard byte
};

}  // namespace

TEST(HexCodecTest, EncryptionDataCases) {
    const std::vector<unsigned char> bytes = {0x00, 0xAB, 0xFF};
    const EncodeCase cases[] = {
        {"plenty of room", bytes, false, false, 1024, 0, 6, "00ABFF"},
        {"exact room, no terminator", bytes, false, false, 6, 0, 6, "00ABFF"},
        {"half a pair of room", bytes, false, false, 5, 0, 4, "00AB"},
        {"room for one digit", bytes, false, false, 1, 0, 0, ""},
        {"null data", bytes, true, false, 1024, 0, 0, nullptr},
        {"no data", {}, false, false, 1024, 0, 0, nullptr},
        {"null text", bytes, false, true, 1024, -1, 1024, nullptr},
        {"no room", bytes, false, false, 0, -1, 0, nullptr},
        {"negative room", bytes, false, false, -3, -1, -3, nullptr},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> text(1100, kGuard);
        int capacity = c.capacity;
        const int ret = EncryptionData(c.nullData ? nullptr : c.data.data(), static_cast<int>(c.data.size()),
                                       c.nullText ? nullptr : text.data(), &capacity);
        EXPECT_EQ(ret, c.expectedReturn);
        EXPECT_EQ(capacity, c.expectedCount);
        if (c.expectedText == nullptr) {
            // Refused or nothing to do: the buffer is untouched.
            EXPECT_EQ(text[0], kGuard);
            continue;
        }
        const size_t n = strlen(c.expectedText);
        EXPECT_EQ(std::string(text.begin(), text.begin() + n), c.expectedText);
        // A terminator only where a byte of room is left after the last pair,
        // and nothing at or beyond the capacity.
        if (static_cast<int>(n) < c.capacity) {
            EXPECT_EQ(text[n], 0);
        }
        for (size_t i = std::max<size_t>(n + 1, c.capacity); i < text.size(); ++i) {
            ASSERT_EQ(text[i], kGuard) << "written at " << i;
        }
        if (static_cast<int>(n) >= c.capacity) {
            EXPECT_EQ(text[n], kGuard);
        }
    }
}

TEST(HexCodecTest, RecordSizedRoundTrip) {
    // The player record: 329 bytes stored as 658 characters.
    std::vector<unsigned char> record(329);
    for (size_t i = 0; i < record.size(); ++i) {
        record[i] = static_cast<unsigned char>((i * 131 + 17) & 0xFF);
    }
    std::vector<unsigned char> text(1024, kGuard);
    int count = static_cast<int>(text.size());
    ASSERT_EQ(EncryptionData(record.data(), 329, text.data(), &count), 0);
    ASSERT_EQ(count, 658);
    EXPECT_EQ(text[658], 0);
    EXPECT_EQ(text[659], kGuard);
    for (int i = 0; i < 658; ++i) {
        ASSERT_TRUE(strchr("0123456789ABCDEF", text[i]) != nullptr) << i;
    }

    std::vector<unsigned char> back(329, 0);
    int room = 329;
    EXPECT_EQ(DecryptionData(text.data(), 658, back.data(), &room), 0);
    EXPECT_EQ(room, 329);
    EXPECT_EQ(back, record);
}

TEST(HexCodecTest, DecryptionDataCases) {
    struct Case {
        const char* name;
        std::string text;  // copied into a buffer of exactly its length, unterminated
        int length;
        int capacity;
        std::vector<unsigned char> expected;
    };
    const Case cases[] = {
        {"upper-case digits", "00ABFF", 6, 16, {0x00, 0xAB, 0xFF}},
        // Lower-case letters count from 'A' on as well: 'a' is 42, 'b' 43.
        {"lower-case letters", "ab", 2, 16, {0xCB}},
        {"odd length: missing low digit is 0", "ABC", 3, 16, {0xAB, 0xC0}},
        {"length shorter than the text", "ABCD", 3, 16, {0xAB, 0xC0}},
        {"non-digits: letters past F and others", "G1-1", 4, 16, {0x01, 0x01}},
        {"capacity cuts the bytes", "00ABFF", 6, 1, {0x00}},
        {"no capacity", "00ABFF", 6, 0, {}},
        {"negative capacity", "00ABFF", 6, -2, {}},
        {"no length", "00ABFF", 0, 16, {}},
        {"negative length", "00ABFF", -4, 16, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly the counted characters on the heap, so that a read past them
        // is caught by the address sanitizer.
        const size_t stored = c.length > 0 ? static_cast<size_t>(c.length) : 1;
        std::unique_ptr<unsigned char[]> text(new unsigned char[stored]);
        memcpy(text.get(), c.text.data(), std::min(stored, c.text.size()));
        std::vector<unsigned char> data(20, kGuard);
        int capacity = c.capacity;
        EXPECT_EQ(DecryptionData(text.get(), c.length, data.data(), &capacity), 0);
        EXPECT_EQ(capacity, static_cast<int>(c.expected.size()));
        EXPECT_EQ(std::vector<unsigned char>(data.begin(), data.begin() + c.expected.size()), c.expected);
        EXPECT_EQ(data[c.expected.size()], kGuard);
    }
}

TEST(HexCodecTest, DecryptionDataWithNullBuffers) {
    const unsigned char text[] = "00AB";
    unsigned char data[4] = {kGuard, kGuard, kGuard, kGuard};
    int capacity = 4;
    EXPECT_EQ(DecryptionData(nullptr, 4, data, &capacity), 0);
    EXPECT_EQ(capacity, 0);
    EXPECT_EQ(data[0], kGuard);
    capacity = 4;
    EXPECT_EQ(DecryptionData(text, 4, nullptr, &capacity), 0);
    EXPECT_EQ(capacity, 0);
    EXPECT_EQ(DecryptionData(text, 4, data, nullptr), 0);
    EXPECT_EQ(data[0], kGuard);
}

// ---- Number text -----------------------------------------------------------

TEST(UtilMyltoaTest, Cases) {
    struct Case {
        long value;
        int radix;
        const char* text;
    };
    const Case cases[] = {
        {255, 16, "FF"},
        {-1, 16, "FFFFFFFF"},
        {0, 16, "0"},
        {0x1234ABCDL, 16, "1234ABCD"},
        {0x123456789AL, 16, "3456789A"},  // low 32 bits only
        {-1, 10, "-1"},
        {0, 10, "0"},
        {329, 10, "329"},
        {LONG_MIN, 10, "-9223372036854775808"},
        {255, 8, "255"},  // every other radix prints decimal
        {-42, 2, "-42"},
    };
    for (const Case& c : cases) {
        char out[32];
        memset(out, 'x', sizeof(out));
        Myltoa(c.value, out, c.radix);
        EXPECT_STREQ(out, c.text) << c.value << " radix " << c.radix;
    }
    Myltoa(1, nullptr, 10);  // nowhere to write: nothing happens
}

// ---- Calendar --------------------------------------------------------------

TEST(CalendarTest, LeapYearsAndDayOfYear) {
    const struct {
        int year;
        bool leap;
    } years[] = {{2000, true}, {1900, false}, {2023, false}, {2024, true}, {2100, false}, {2400, true}};
    for (const auto& y : years) {
        EXPECT_EQ(IsLeapYear(y.year), y.leap) << y.year;
    }
    const struct {
        int year, month, day, expected;
    } days[] = {
        {2023, 1, 1, 1},     {2023, 2, 28, 59},  {2023, 3, 1, 60},  {2024, 3, 1, 61},
        {2023, 12, 31, 365}, {2024, 12, 31, 366}, {2100, 3, 1, 60},  {2000, 3, 1, 61},
    };
    for (const auto& d : days) {
        EXPECT_EQ(GetDayOfYear(d.year, d.month, d.day), d.expected) << d.year << "-" << d.month << "-" << d.day;
    }
}

namespace {

// Runs a test body under a chosen local time zone and restores the runner's.
class CalendarZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = getenv("TZ");
        hadTz_ = tz != nullptr;
        if (hadTz_) {
            savedTz_ = tz;
        }
    }
    void TearDown() override {
        if (hadTz_) {
            setenv("TZ", savedTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    static void UseZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    // Seconds since the epoch of a local wall-clock time in the current zone.
    static long Local(int year, int month, int day, int hour, int minute) {
        struct tm t {};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_isdst = -1;
        return static_cast<long>(mktime(&t));
    }

private:
    bool hadTz_ = false;
    std::string savedTz_;
};

struct DayCase {
    const char* zone;
    int from[5];  // year, month, day, hour, minute
    int to[5];
    long expected;
};

}  // namespace

TEST_F(CalendarZoneTest, CalendarDaysBetweenLocalDates) {
    const DayCase cases[] = {
        {"UTC", {2024, 5, 10, 0, 0}, {2024, 5, 10, 23, 59}, 0},
        {"UTC", {2024, 5, 10, 23, 59}, {2024, 5, 11, 0, 1}, 1},
        // 23:59 and 00:01 in Shanghai fall on one UTC day, but on two local days.
        {"Asia/Shanghai", {2024, 5, 10, 23, 59}, {2024, 5, 11, 0, 1}, 1},
        // 00:01 and 07:59 in Shanghai fall on two UTC days, but on one local day.
        {"Asia/Shanghai", {2024, 5, 11, 0, 1}, {2024, 5, 11, 7, 59}, 0},
        {"UTC", {2023, 12, 31, 12, 0}, {2024, 1, 1, 12, 0}, 1},
        {"Asia/Shanghai", {2023, 12, 31, 23, 59}, {2024, 1, 1, 0, 1}, 1},
        {"UTC", {2024, 2, 28, 12, 0}, {2024, 3, 1, 12, 0}, 2},
        {"UTC", {2023, 2, 28, 12, 0}, {2023, 3, 1, 12, 0}, 1},
        {"UTC", {2100, 2, 28, 12, 0}, {2100, 3, 1, 12, 0}, 1},
        {"UTC", {2024, 1, 31, 12, 0}, {2024, 2, 1, 12, 0}, 1},
        {"UTC", {2024, 1, 15, 12, 0}, {2024, 12, 15, 12, 0}, 335},
        // Across several years, leap days counted.
        {"UTC", {2023, 12, 31, 12, 0}, {2025, 1, 1, 12, 0}, 367},
        {"UTC", {2020, 1, 1, 12, 0}, {2024, 1, 1, 12, 0}, 1461},
        {"UTC", {2099, 6, 1, 12, 0}, {2101, 6, 1, 12, 0}, 730},
        // A spring-forward night still counts as one day.
        {"America/New_York", {2024, 3, 9, 23, 30}, {2024, 3, 10, 23, 30}, 1},
        // Backwards: within a month, within a year, and into an earlier year.
        {"UTC", {2024, 5, 11, 0, 1}, {2024, 5, 10, 23, 59}, -1},
        {"UTC", {2024, 3, 1, 12, 0}, {2024, 2, 28, 12, 0}, -2},
        {"UTC", {2024, 1, 1, 0, 1}, {2023, 12, 31, 23, 59}, -1},
        {"Asia/Shanghai", {2024, 1, 1, 0, 1}, {2023, 12, 31, 23, 59}, -1},
        {"UTC", {2025, 3, 1, 12, 0}, {2024, 3, 1, 12, 0}, -365},
        {"UTC", {2025, 1, 1, 12, 0}, {2023, 12, 31, 12, 0}, -367},
    };
    for (const DayCase& c : cases) {
        UseZone(c.zone);
        const long from = Local(c.from[0], c.from[1], c.from[2], c.from[3], c.from[4]);
        const long to = Local(c.to[0], c.to[1], c.to[2], c.to[3], c.to[4]);
        EXPECT_EQ(GetDaysDiff2Date(from, to), c.expected)
            << c.zone << " " << c.from[0] << "-" << c.from[1] << "-" << c.from[2] << " " << c.from[3] << ":"
            << c.from[4] << " to " << c.to[0] << "-" << c.to[1] << "-" << c.to[2] << " " << c.to[3] << ":"
            << c.to[4];
    }
}

TEST_F(CalendarZoneTest, DayByDayAcrossCenturyAndLeapYears) {
    // Consecutive local noons are one day apart, days add up over any span,
    // and the difference is antisymmetric, also across year ends.
    UseZone("Asia/Shanghai");
    const long start = Local(2099, 12, 1, 12, 0);
    const long end = Local(2101, 3, 1, 12, 0);
    long previous = start;
    long days = 0;
    for (long t = start + 86400; t <= end; t += 86400) {
        ASSERT_EQ(GetDaysDiff2Date(previous, t), 1) << t;
        ASSERT_EQ(GetDaysDiff2Date(t, previous), -1) << t;
        ++days;
        ASSERT_EQ(GetDaysDiff2Date(start, t), days) << t;
        ASSERT_EQ(GetDaysDiff2Date(t, start), -days) << t;
        previous = t;
    }
    EXPECT_EQ(days, 31 + 365 + 31 + 28);
}

// ---- Clock and random source -----------------------------------------------

namespace {

class RandTest : public ::testing::Test {
protected:
    void TearDown() override { UnpinClock(); }

    // The value one call must give for a clock reading and the counter that
    // call counts, in 64-bit arithmetic: |r| + counter wrapped to a signed
    // 32-bit sum, then its absolute value, -2^31 answering INT_MAX.
    static int Expected(uint32_t seconds, uint32_t counter) {
        srand(seconds + counter);
        const long long r = rand();
        long long sum = (r + static_cast<long long>(counter)) % 4294967296LL;
        if (sum > INT_MAX) {
            sum -= 4294967296LL;
        }
        if (sum == INT_MIN) {
            return INT_MAX;
        }
        return static_cast<int>(sum < 0 ? -sum : sum);
    }
};

}  // namespace

TEST_F(RandTest, UtilClockPinAndUnpin) {
    PinClock(1700000000);
    EXPECT_EQ(MyGetCurrentTime(), 1700000000);
    PinClock(-5);
    EXPECT_EQ(MyGetCurrentTime(), -5);
    UnpinClock();
    const int64_t now = MyGetCurrentTime();
    const int64_t system = static_cast<int64_t>(time(nullptr));
    EXPECT_LE(std::llabs(now - system), 2);
}

TEST_F(RandTest, PinnedClockReplaysTheSameSequence) {
    auto draw = [](int64_t seconds) {
        PinClock(seconds);
        std::vector<int> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(GetMyRand());
        }
        return values;
    };
    const std::vector<int> first = draw(1700000000);
    for (int i = 0; i < 7; ++i) {
        GetMyRand();  // calls between pins must not matter
    }
    EXPECT_EQ(draw(1700000000), first);
    EXPECT_NE(draw(1700000001), first);
}

TEST_F(RandTest, CallsInOneSecondUseSeedsOneApart) {
    const uint32_t seconds = 1700000000u;
    PinClock(seconds);
    for (uint32_t n = 1; n <= 5; ++n) {
        EXPECT_EQ(GetMyRand(), Expected(seconds, n)) << "call " << n;
    }
    // A value that repeats between two calls in one second is only chance:
    // the counter moves the seed every time.
    SetMyRandCounter(41);
    EXPECT_EQ(GetMyRand(), Expected(seconds, 42));
    EXPECT_EQ(GetMyRand(), Expected(seconds, 43));
}

// Each draw is the C library's first draw after the reseed, for seeds over
// the whole 32-bit range: 0 (which the library takes as 1), the sign bit,
// clock plus counter wrapping past 2^32, and a spread of ordinary clocks.
TEST_F(RandTest, EveryReseedDrawsWhatTheLibraryDraws) {
    std::vector<uint32_t> clocks = {0u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
    for (uint32_t c = 12345u; clocks.size() < 64; c = c * 2654435761u + 1u) clocks.push_back(c);
    for (uint32_t seconds : clocks) {
        PinClock(static_cast<int64_t>(seconds));
        for (uint32_t n = 1; n <= 40; ++n) {
            ASSERT_EQ(GetMyRand(), Expected(seconds, n)) << "clock " << seconds << " call " << n;
        }
    }
    PinClock(0);
    SetMyRandCounter(0xFFFFFFFFu);  // the counter wraps to 0: the seed is 0
    EXPECT_EQ(GetMyRand(), Expected(0u, 0u));
}

TEST_F(RandTest, NeverNegativeOverManyCalls) {
    PinClock(1700000000);
    int smallest = INT_MAX;
    for (int i = 0; i < 20000; ++i) {
        smallest = std::min(smallest, GetMyRand());
    }
    EXPECT_GE(smallest, 0);
}

TEST_F(RandTest, CounterWrapAround) {
    // Counters where the signed sum |r| + counter leaves the 32-bit range and
    // where the counter itself passes INT_MAX and 2^32.
    const uint32_t starts[] = {0x7FFFFFF0u, 0x7FFFFFFEu, 0x7FFFFFFFu, 0x80000000u,
                               0xBFFFFFFFu, 0xFFFFFFF0u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    const uint32_t seconds = 1700000000u;
    for (uint32_t start : starts) {
        PinClock(seconds);
        SetMyRandCounter(start);
        for (uint32_t k = 1; k <= 20; ++k) {
            const int v = GetMyRand();
            ASSERT_GE(v, 0) << "counter " << start + k;
            ASSERT_EQ(v, Expected(seconds, start + k)) << "counter " << start + k;
        }
    }
}

// Consecutive seeds carry their seed words over from the seed before; the
// draws must still be the library's own for every seed. Runs of consecutive
// seeds at the edges of the plain seeds (0 and 1, 2^31 - 1 and 2^31, the wrap
// at 2^32), at the pinned clocks of the tests and in between, and seeds that
// jump (a clock that moves, a counter that is set). DDZ_RAND_SEEDS sets how
// many seeds each run covers (default 250,000) for a longer soak.
TEST_F(RandTest, ConsecutiveSeedsMatchTheLibraryOverManySeeds) {
    long long perRun = 250000;
    if (const char* env = std::getenv("DDZ_RAND_SEEDS")) perRun = std::max(1LL, std::atoll(env));
    const uint32_t runStarts[] = {0xFFFFFF00u, 0x7FFFFF00u, 1710072000u - 1000u, 1767225600u, 0x40000000u};
    for (const uint32_t first : runStarts) {
        // The seed is seconds + counter; start the counter at 0.
        PinClock(static_cast<int64_t>(static_cast<int32_t>(first)));
        for (long long k = 1; k <= perRun; ++k) {
            const uint32_t counter = static_cast<uint32_t>(k);
            const int v = GetMyRand();
            ASSERT_EQ(v, Expected(first, counter)) << "seed " << first + counter;
        }
    }
    // Jumps: a clock that moves between calls, backwards and forwards.
    uint32_t seconds = 1700000000u;
    PinClock(seconds);
    for (uint32_t k = 1; k <= 2000; ++k) {
        if (k % 7 == 0) {
            seconds += (k % 3 == 0) ? 0x80000000u : 5u;
            PinClock(static_cast<int64_t>(static_cast<int32_t>(seconds)));
            SetMyRandCounter(k - 1);
        }
        ASSERT_EQ(GetMyRand(), Expected(seconds, k)) << "call " << k;
    }
}

TEST_F(RandTest, SumOfExactlyMinusTwoToThe31) {
    // Pick the seed, then the counter and clock that reach it, so that the draw
    // plus the counter is exactly 2^31: read as a signed sum that is INT_MIN,
    // whose absolute value does not fit an int.
    const uint32_t seed = 123456789u;
    srand(seed);
    const uint32_t r = static_cast<uint32_t>(rand());
    const uint32_t counter = 0x80000000u - r;
    const uint32_t seconds = seed - counter;
    PinClock(static_cast<int64_t>(seconds));
    SetMyRandCounter(counter - 1);
    EXPECT_EQ(GetMyRand(), INT_MAX);
    // The next call moves on to an ordinary seed again.
    EXPECT_EQ(GetMyRand(), Expected(seconds, counter + 1));
}

// ---- Diagnostics -----------------------------------------------------------

TEST(UtilLogTest, CompanionsAcceptAnything) {
    WriteLog("m_CurrentMultipleCount = %d", 3);
    WriteLog(nullptr);
    WriteLog("%s %s %s", nullptr, nullptr, nullptr);  // never formatted
    CreateLogFile(nullptr);
    CreateLogFile("/nonexistent/dir/log.txt");
    MyLock();
    MyUnLock();
    MySleep();
    const long a = MyGetTickCount();
    EXPECT_LE(a, MyGetTickCount());
}
