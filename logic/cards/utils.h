// Shared helpers of the game logic: the one random source, the clock, calendar
// days, number text, the hexadecimal codec of the stored record, MD5 and the
// diagnostic logger. Standard library only; nothing here knows the game's types.
#pragma once

#include <cstdint>

// ---- Arithmetic ------------------------------------------------------------

// v clamped to lo..hi, by default the 32-bit range: sums done in 64 bits are
// stored saturated instead of wrapping round.
constexpr int32_t Saturate32(int64_t v, int64_t lo = INT32_MIN, int64_t hi = INT32_MAX) {
    return static_cast<int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

// ---- Clock -----------------------------------------------------------------

// Seconds since the epoch. Reads the pinned clock when one is set (tests), the
// system clock otherwise.
int64_t MyGetCurrentTime();

// Test seam: while pinned, MyGetCurrentTime answers `seconds`. Unpinned, the
// clock behaves exactly as if the seam did not exist. Pinning also restarts the
// random source's call counter at 0, so that everything GetMyRand answers after
// a pin depends only on `seconds` and a test replays the same whatever ran
// before it in the process. UnpinClock leaves the counter where it is.
void PinClock(int64_t seconds);
void UnpinClock();

// ---- Random ----------------------------------------------------------------

// A non-negative pseudo-random value. Reseeds the standard generator from the
// clock plus a process-wide call counter on every call.
int GetMyRand();
// Test seam: sets the call counter (the next GetMyRand call counts count + 1),
// so that the wrap-around cases of the counter can be reached.
void SetMyRandCounter(uint32_t count);

// ---- Calendar --------------------------------------------------------------

bool IsLeapYear(int year);
int GetDayOfYear(int year, int month, int day);
// Local calendar days from the date of `from` to the date of `to`: 0 on the
// same local day, 1 for the next day, negative when `to` lies on an earlier day
// (in the same year or in an earlier one alike).
long GetDaysDiff2Date(long from, long to);

// ---- Text and hex ----------------------------------------------------------

// radix 16: low 32 bits as upper-case hex ("%X"); any other radix: "%ld".
void Myltoa(long value, char* out, int radix);

// Bytes to upper-case hex text. `capacity`: room in `text` on entry, characters
// written on return. 0, or -1 when there is nowhere to write.
int EncryptionData(const unsigned char* data, int length, unsigned char* text, int* capacity);
// Hex text back to bytes. `capacity`: room in `data` on entry, bytes written on
// return. Always 0.
int DecryptionData(const unsigned char* text, int length, unsigned char* data, int* capacity);

// ---- MD5 -------------------------------------------------------------------

struct MD5_CTX {
    uint32_t count[2];          // message length in bits, low word first
    uint32_t state[4];          // chaining words
    unsigned char buffer[64];   // pending input block
    unsigned char digest[16];   // the finished digest, filled by MD5Final
};

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, const unsigned char* data, unsigned int length);
void MD5Final(MD5_CTX* context);
void MD5Transform(uint32_t state[4], const unsigned char block[64]);
// MD5 of a NUL-terminated text as 32 upper-case hex characters and a NUL (33 bytes).
void GetMD5String(const char* text, char* out);

// ---- Diagnostics -----------------------------------------------------------

// Whether diagnostic lines are written anywhere. Nothing writes them here, so
// a caller that would gather a line's values (or walk the cards to log them)
// asks this first and skips the work.
constexpr bool LogWrites() { return false; }

// printf-style diagnostic line of the logic; accepts anything, writes nothing.
// Inline and empty, so a call costs nothing once compiled.
inline void WriteLog(const char* /*format*/, ...) {}
void CreateLogFile(const char* path);
void MyLock();
void MyUnLock();
void MySleep();
long MyGetTickCount();
