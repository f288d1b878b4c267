/*
 * Forwards each call to the logic's own function, narrowing the day difference's times to long.
 */
#include "screens/services/logic_helpers.h"

#include "cards/utils.h"

namespace screens {

int Rand() { return GetMyRand(); }

int64_t Now() { return MyGetCurrentTime(); }

long DaysBetween(int64_t from, int64_t to) {
    return GetDaysDiff2Date(static_cast<long>(from), static_cast<long>(to));
}

}  // namespace screens
