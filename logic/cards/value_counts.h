// Small helpers on a hand's counts per value (indexed by value, 3..A used)
// and on the rows of the straight table, shared by the two decompositions
// that work on counts.
#pragma once

#include "cards/card_rules.h"

namespace value_counts {

// The entries of a row before its first empty slot, at most `cap`.
inline int RowLen(const signed char* row, int cap) {
    int k = 0;
    while (k < cap && row[k] != 0) ++k;
    return k;
}

// Bit v set for each value 3..A (other than `skip`) held at least `least`
// times.
inline unsigned HeldMask(const int cnt[18], int least, int skip = 0) {
    unsigned m = 0;
    for (int v = CV_Min; v <= CV_A; ++v) m |= static_cast<unsigned>(cnt[v] >= least && v != skip) << v;
    return m;
}

// The lowest value that starts `run` consecutive values of the mask, 0 for
// none (the mask holds no value above the ace, so no run passes it).
inline int LowestRun(unsigned m, int run) {
    unsigned starts = m;
    for (int k = 1; k < run; ++k) starts &= m >> k;
    return starts == 0 ? 0 : __builtin_ctz(starts);
}

// The cards of values 3..A.
inline int Total(const int cnt[18]) {
    int n = 0;
    for (int v = CV_Min; v <= CV_A; ++v) n += cnt[v];
    return n;
}

// The order in which rows that continue one another are joined: row 0 with
// row 1 while it can, then row 0 with row 2 (and again from the start when
// that joined), else row 1 with row 2. `rows()` is the number of rows now,
// `continues(a, b)` whether row b starts just above row a's top, `join(a, b)`
// joins them and answers whether row b went.
template <class Rows, class Continues, class Join>
inline void JoinRowsInTurn(Rows rows, Continues continues, Join join) {
    for (;;) {
        if (rows() < 2) return;
        while (rows() >= 2 && continues(0, 1)) {
            if (!join(0, 1)) break;
        }
        if (rows() < 3) return;
        if (continues(0, 2) && join(0, 2)) continue;
        if (rows() >= 3 && continues(1, 2)) join(1, 2);
        return;
    }
}

}  // namespace value_counts
