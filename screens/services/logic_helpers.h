// The logic's shared helpers that the screens use beside the facade: its one
// random source, its clock (so a clock pinned in a test holds for the screens
// too) and its calendar-day difference. This file and its source are the only
// screen files that name a logic header other than the facade's.
#pragma once

#include <cstdint>

namespace screens {

// A non-negative pseudo-random int from the logic's random source.
int Rand();
// Seconds since the epoch, by the logic's clock.
int64_t Now();
// Local calendar days from the date of `from` to the date of `to` (0 the same
// day, negative when `to` lies on an earlier day).
long DaysBetween(int64_t from, int64_t to);

}  // namespace screens
