// Shared helpers of the game logic: clock, random source, calendar days,
// number text, the hexadecimal codec and the (silent) diagnostic logger.
// The MD5 digest lives in md5.cpp.
#include "cards/utils.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// The pinned clock of the tests. Atomics only so that a stray read from another
// thread is never a data race; the game itself runs on one thread.
std::atomic<bool> g_clockPinned{false};
std::atomic<int64_t> g_pinnedSeconds{0};

// Calls of GetMyRand so far. Unsigned so that it wraps instead of overflowing;
// its bits are those a signed 32-bit counter would hold.
uint32_t g_randCounter = 0;

}  // namespace

// ---- Clock -----------------------------------------------------------------

int64_t MyGetCurrentTime() {
    if (g_clockPinned.load(std::memory_order_relaxed)) {
        return g_pinnedSeconds.load(std::memory_order_relaxed);
    }
    return static_cast<int64_t>(time(nullptr));
}

void PinClock(int64_t seconds) {
    g_pinnedSeconds.store(seconds, std::memory_order_relaxed);
    g_clockPinned.store(true, std::memory_order_relaxed);
    g_randCounter = 0;
}

void UnpinClock() {
    g_clockPinned.store(false, std::memory_order_relaxed);
}

// ---- Random ----------------------------------------------------------------

void SetMyRandCounter(uint32_t count) {
    g_randCounter = count;
}

namespace {

// The C library's rand() is an additive generator: 31 words seeded from the
// seed by x -> 16807 x mod (2^31 - 1), then word[f] += word[r] (mod 2^32) with
// the two positions 3 apart walking round the 31 words; a reseed discards the
// first 310 draws and a draw is the word written, shifted right by one. Every
// step is linear mod 2^32, so the word of the first draw after a reseed is a
// fixed combination of the 31 seed words. Its weights are worked out once at
// compile time; a reseed and its first draw then cost the 30 seed steps (or,
// for the seed after the last one, 31 additions) and 31 products instead of
// 340 steps under the library's lock.
constexpr int kRandWords = 31;
constexpr int kRandSeparation = 3;
constexpr int kRandDiscarded = 10 * kRandWords;

struct RandWeights {
    uint32_t w[kRandWords];
};

constexpr RandWeights FirstDrawWeights() {
    // word[i] as weights of the seed words.
    uint32_t words[kRandWords][kRandWords] = {};
    for (int i = 0; i < kRandWords; ++i) words[i][i] = 1;
    int f = kRandSeparation, r = 0;
    RandWeights out = {};
    for (int step = 0; step <= kRandDiscarded; ++step) {
        for (int k = 0; k < kRandWords; ++k) words[f][k] += words[r][k];
        if (step == kRandDiscarded) {
            for (int k = 0; k < kRandWords; ++k) out.w[k] = words[f][k];
        }
        f = (f + 1) % kRandWords;
        r = (r + 1) % kRandWords;
    }
    return out;
}

constexpr RandWeights kFirstDraw = FirstDrawWeights();

constexpr int64_t kRandModulus = 2147483647;  // 2^31 - 1
constexpr int64_t kRandMultiplier = 16807;

// The words are kept in 32 lanes (the last one with weight and step 0) in
// unsigned 32-bit arithmetic, so that the step to the next seed and the
// weighted sum run as plain vector loops.
constexpr int kRandLanes = 32;

// 16807^i mod (2^31 - 1) for the seed words 0..30.
struct RandPowers {
    uint32_t p[kRandLanes];
};

constexpr RandPowers SeedWordSteps() {
    RandPowers out = {};
    int64_t x = 1;
    for (int i = 0; i < kRandWords; ++i) {
        out.p[i] = static_cast<uint32_t>(x);
        x = x * kRandMultiplier % kRandModulus;
    }
    return out;
}

constexpr RandPowers kSeedWordSteps = SeedWordSteps();

struct RandLaneWeights {
    uint32_t w[kRandLanes];
};

constexpr RandLaneWeights LaneWeights() {
    RandLaneWeights out = {};
    for (int i = 0; i < kRandWords; ++i) out.w[i] = kFirstDraw.w[i];
    return out;
}

constexpr RandLaneWeights kFirstDrawLanes = LaneWeights();

// The seed words of the last reseed, as the bits of the library's signed
// 32-bit words. The clock is read anew on every call, but while it stands
// still the seeds follow one another (seconds + counter), and for a seed s in
// 1 .. 2^31 - 2 the words are 16807^i s mod (2^31 - 1): those of s + 1 are
// then those of s plus 16807^i, taken mod 2^31 - 1.
struct SeedWords {
    bool valid = false;
    uint32_t seed = 0;
    uint32_t sum = 0;  // the first draw's weighted sum of the words (mod 2^32)
    alignas(32) uint32_t word[kRandLanes] = {};
};

// The weighted sum of the steps: what the sum gains from one seed to the next
// before the words that pass the modulus are taken back by it.
constexpr uint32_t StepSum() {
    uint32_t sum = 0;
    for (int i = 0; i < kRandLanes; ++i) sum += kFirstDrawLanes.w[i] * kSeedWordSteps.p[i];
    return sum;
}

constexpr uint32_t kStepSum = StepSum();

SeedWords g_seedWords;

// The library's seeding: word 0 is the seed (0 read as 1), each next word is
// 16807 times the one before mod 2^31 - 1, in its own 32-bit steps (a seed
// that is negative as a signed word steps through negative values).
void SeedFromScratch(uint32_t seed, SeedWords* s) {
    int32_t word = static_cast<int32_t>(seed == 0 ? 1 : seed);
    s->word[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < kRandWords; ++i) {
        const int64_t hi = word / 127773;
        const int64_t lo = word % 127773;
        int64_t next = 16807 * lo - 2836 * hi;
        if (next < 0) next += 2147483647;
        word = static_cast<int32_t>(next);
        s->word[i] = static_cast<uint32_t>(word);
    }
    s->word[kRandLanes - 1] = 0;
    uint32_t sum = 0;
    for (int i = 0; i < kRandLanes; ++i) sum += kFirstDrawLanes.w[i] * s->word[i];
    s->sum = sum;
    s->seed = seed;
    s->valid = true;
}

// Whether the words of `seed` are the plain multiples 16807^i seed mod 2^31 - 1.
bool PlainSeed(uint32_t seed) {
    return seed >= 1 && seed <= static_cast<uint32_t>(kRandModulus - 1);
}

// The value rand() answers right after srand(seed).
int FirstRandAfterSeed(uint32_t seed) {
    SeedWords& s = g_seedWords;
    if (s.valid && s.seed + 1 == seed && PlainSeed(s.seed) && PlainSeed(seed)) {
        // Each word and step is below 2^31 - 1, so their sum fits 32 bits;
        // taken mod 2^31 - 1 it is the smaller of the sum and the sum less the
        // modulus (which wraps round to a larger number when the sum is below
        // it). The padding lane stays 0.
        // The sum is linear in the words: it gains the steps' sum and loses
        // the modulus times the weights of the words that passed it.
        constexpr uint32_t m = static_cast<uint32_t>(kRandModulus);
        uint32_t wrapped = 0;
        for (int i = 0; i < kRandLanes; ++i) {
            const uint32_t t = s.word[i] + kSeedWordSteps.p[i];
            const uint32_t u = t - m;
            const uint32_t passed = 0u - static_cast<uint32_t>(t >= m);  // all ones when it passed
            s.word[i] = t < u ? t : u;
            wrapped += kFirstDrawLanes.w[i] & passed;
        }
        s.sum += kStepSum - m * wrapped;
        s.seed = seed;
    } else if (!s.valid || s.seed != seed) {
        SeedFromScratch(seed, &s);
    }
    return static_cast<int>(s.sum >> 1);
}

}  // namespace

int GetMyRand() {
    ++g_randCounter;
    const uint32_t seconds = static_cast<uint32_t>(MyGetCurrentTime());
    // A reseed from the clock and the counter and its first draw, as
    // srand(seconds + counter); rand() would answer.
    const int r = FirstRandAfterSeed(seconds + g_randCounter);
    // |r| + counter as a wrapping 32-bit sum, then its absolute value. Done in
    // unsigned arithmetic so nothing overflows; the one sum whose absolute
    // value does not fit (exactly -2^31) answers INT_MAX.
    const uint32_t magnitude = (r < 0) ? 0u - static_cast<uint32_t>(r) : static_cast<uint32_t>(r);
    const uint32_t sum = magnitude + g_randCounter;
    if (sum <= static_cast<uint32_t>(INT_MAX)) {
        return static_cast<int>(sum);
    }
    const uint32_t absolute = 0u - sum;  // |sum| read as a negative 32-bit int
    return absolute > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(absolute);
}

// ---- Calendar --------------------------------------------------------------

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int GetDayOfYear(int year, int month, int day) {
    static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int total = day;
    for (int m = 1; m < month && m <= 12; ++m) {
        total += kMonthDays[m - 1];
        if (m == 2 && IsLeapYear(year)) {
            total += 1;
        }
    }
    return total;
}

namespace {

int DaysInYear(int year) {
    return IsLeapYear(year) ? 366 : 365;
}

long long FloorDiv(long long a, long long b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// Days of the (proleptic Gregorian) years before `year`, counted from year 1;
// only differences of it are used.
long long DaysBeforeYear(long long year) {
    const long long y = year - 1;
    return 365 * y + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400);
}

}  // namespace

long GetDaysDiff2Date(long from, long to) {
    const time_t tf = static_cast<time_t>(from);
    const time_t tt = static_cast<time_t>(to);
    struct tm a {};
    struct tm b {};
    if (localtime_r(&tf, &a) == nullptr || localtime_r(&tt, &b) == nullptr) {
        return 0;  // a time the platform cannot break down: treat as the same day
    }
    const int ya = a.tm_year + 1900;
    const int yb = b.tm_year + 1900;
    if (ya == yb && a.tm_mon == b.tm_mon) {
        return b.tm_mday - a.tm_mday;
    }
    const int da = GetDayOfYear(ya, a.tm_mon + 1, a.tm_mday);
    const int db = GetDayOfYear(yb, b.tm_mon + 1, b.tm_mday);
    if (ya == yb) {
        return db - da;
    }
    if (ya < yb) {
        // The rest of the first year, the day of the last, and the whole years between.
        long long days = (DaysInYear(ya) - da) + db;
        days += DaysBeforeYear(yb) - DaysBeforeYear(ya + 1);
        return static_cast<long>(days);
    }
    // `to` lies in an earlier year: the same distance, negative, as for a
    // date earlier in the same year. A clock set back must not look like a
    // later day to the daily reset, the streak or the free wheel spin.
    long long days = (DaysInYear(yb) - db) + da;
    days += DaysBeforeYear(ya) - DaysBeforeYear(yb + 1);
    return static_cast<long>(-days);
}

// ---- Text and hex ----------------------------------------------------------

void Myltoa(long value, char* out, int radix) {
    if (out == nullptr) {
        return;
    }
    if (radix == 16) {
        // Large enough for any 32-bit value; the caller's buffer must be too.
        snprintf(out, 9, "%X", static_cast<unsigned int>(static_cast<uint32_t>(value)));
    } else {
        snprintf(out, 21, "%ld", value);
    }
}

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// One digit of the stored text: letters count from 'A' = 10 on (so lower case
// reads as values above 15, which stored files already hold), anything else is
// its decimal value or 0.
int HexDigitValue(unsigned char c) {
    if (c > 64) {
        return c - 55;
    }
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return 0;
}

}  // namespace

int EncryptionData(const unsigned char* data, int length, unsigned char* text, int* capacity) {
    if (data == nullptr || length <= 0) {
        if (capacity != nullptr) {
            *capacity = 0;
        }
        return 0;
    }
    if (text == nullptr || capacity == nullptr || *capacity <= 0) {
        return -1;
    }
    const int room = *capacity;
    int count = 0;
    for (int i = 0; i < length && count + 2 <= room; ++i) {
        text[count] = static_cast<unsigned char>(kHexDigits[data[i] >> 4]);
        text[count + 1] = static_cast<unsigned char>(kHexDigits[data[i] & 0x0F]);
        count += 2;
    }
    if (count < room) {
        text[count] = 0;
    }
    *capacity = count;
    return 0;
}

int DecryptionData(const unsigned char* text, int length, unsigned char* data, int* capacity) {
    if (capacity == nullptr) {
        return 0;
    }
    const int room = *capacity;
    int count = 0;
    if (text != nullptr && data != nullptr) {
        for (int pos = 0; pos < length && count < room; pos += 2) {
            const int high = HexDigitValue(text[pos]);
            // An odd length has no low digit for its last byte: it counts as 0,
            // as the terminator after the counted text would.
            const int low = (pos + 1 < length) ? HexDigitValue(text[pos + 1]) : 0;
            data[count++] = static_cast<unsigned char>((high * 16 + low) & 0xFF);
        }
    }
    *capacity = count;
    return 0;
}

// ---- Diagnostics -----------------------------------------------------------

void CreateLogFile(const char* /*path*/) {}

void MyLock() {}

void MyUnLock() {}

void MySleep() {}

long MyGetTickCount() {
    using namespace std::chrono;
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
