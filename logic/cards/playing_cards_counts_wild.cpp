// The steps of the decomposition from step 12 on that differ for a hand whose
// working list keeps wild cards, worked out on the counts per value (a wild
// card counted at the wild value).
//
// The list decomposition (GetSinglesCards, GetSingles_cards_combin,
// GetDoubleS_cards) asks the play finders and the reading rules about card
// lists; every answer it keeps is a value, and every list it asks about is a
// part of the hand in the card order (natural cards ascending, then the wild
// cards). So each question has an answer on the counts:
// - the finders' straight of five: the lowest five values held in a row (a
//   wild card counting at its own value); else the first held start, lowest
//   first, that the wild cards complete with at most three of them (the rules
//   refuse a straight of four wild cards), the run stopped by the ace filled
//   below its start. The row holds the natural cards, then the wild cards.
// - the finders' pair straight: the lowest window of values held twice, the
//   wild value joining as the top above the highest natural pair only (the
//   wild cards stand last); else the first held start the wild cards complete.
// - a row's top: the reading of a straight with wild cards fills the gaps
//   between its natural values, then climbs towards the ace.
// - whether a row is a straight: five to twelve cards, at most three wild,
//   no natural value twice, the gaps no more than the wild cards.
// - a scan of the list for spare cards meets the natural values ascending and
//   the wild cards last.
// The steps run in the same order on the same tables as the list ones.
#include <cstring>

#include "cards/playing_cards.h"
#include "cards/value_counts.h"

namespace {

using value_counts::HeldMask;
using value_counts::LowestRun;
using value_counts::RowLen;
using value_counts::Total;

constexpr int kRowLen = PlayingCards::kStraightRowLen;

// The lowest and highest natural value of a row, how many distinct natural
// values it holds and how many wild cards; false when a natural value is
// held twice or lies outside 3..A.
struct RowShape {
    int low = 0, high = 0, distinct = 0, wilds = 0, len = 0;
    bool distinctValues = true;
};

RowShape ShapeOf(const signed char* row, int w) {
    RowShape s;
    unsigned seen = 0;
    for (int p = 0; p < kRowLen && row[p] != 0; ++p) {
        const int v = row[p];
        ++s.len;
        if (v == w) {
            ++s.wilds;
            continue;
        }
        if (v < CV_Min || v > CV_A) {
            s.distinctValues = false;
            continue;
        }
        const unsigned bit = 1u << v;
        if (seen & bit) {
            s.distinctValues = false;
            continue;
        }
        seen |= bit;
        ++s.distinct;
        if (s.low == 0 || v < s.low) s.low = v;
        if (v > s.high) s.high = v;
    }
    return s;
}

// The highest value straight row `row` covers as the rules read it.
int RowTop(const signed char* row, int w) {
    bool holdsWild = false;
    for (int p = 0; p < 15 && row[p] != 0; ++p) {
        if (row[p] == w) {
            holdsWild = true;
            break;
        }
    }
    if (holdsWild) {
        // The reading walks the natural values ascending, fills each gap
        // with the wild cards while they last, then climbs from the highest
        // natural value towards the ace (what is left after that goes below
        // the lowest, or stays at the wild value, never above the ace).
        int low = 0, high = 0, distinct = 0, wilds = 0;
        unsigned seen = 0;
        for (int p = 0; p < kRowLen && row[p] != 0; ++p) {
            const int v = row[p];
            if (v == w) {
                ++wilds;
            } else if (v >= CV_Min && v <= CV_BigJoker) {
                if (!(seen & (1u << v))) {
                    seen |= 1u << v;
                    ++distinct;
                }
                if (low == 0 || v < low) low = v;
                if (v > high) high = v;
            }
        }
        if (distinct == 0) return w;
        int left = wilds - ((high - low + 1) - distinct);
        if (left < 0) left = 0;
        int up = CV_A - high;
        if (up < 0) up = 0;
        return high + (left < up ? left : up);
    }
    for (int p = 5; p <= 14; ++p) {
        if (row[p] == 0) return row[p - 1];
    }
    return -1;
}

// Whether the cards of a row make a straight with the wild value.
bool RowIsStraightByValues(const signed char* row, int w) {
    const RowShape s = ShapeOf(row, w);
    if (s.len < 5 || s.len > 12 || s.wilds > 3 || !s.distinctValues) return false;
    if (s.distinct == 0) return true;
    return (s.high - s.low + 1) - s.distinct <= s.wilds;
}

// Run of `runLen` values from `start`, `width` cards each, completed by the
// wild cards (the finders' way: a value not held or of the wild value costs
// `width` wild cards, one held fewer times the difference; a run stopped by
// the ace with at least two values goes on below its start). The number of
// wild cards it takes and the highest natural value in it, or -1.
int WildRunCost(const int cnt[18], int w, int start, int width, int runLen, int* lastHeld) {
    const int pool = cnt[w] < 4 ? cnt[w] : 4;
    if (start < CV_Min || start > CV_A || start == w || cnt[start] == 0) return -1;
    int cost = 0, run = 0;
    *lastHeld = start;
    for (int v = start; v <= CV_A; ++v) {
        const bool natural = v != w && cnt[v] > 0;
        cost += natural ? (cnt[v] >= width ? 0 : width - cnt[v]) : width;
        ++run;
        if (natural) *lastHeld = v;
        if (cost > pool) return -1;
        if (run == runLen) return cost;
        if (v == CV_A) {
            if (run < 2) return -1;
            cost += width * (runLen - run);
            return cost <= pool ? cost : -1;
        }
    }
    return -1;
}

// Writes the natural cards of a wild run, then its wild cards; the entries.
int WriteWildRun(const int cnt[18], int w, int start, int lastHeld, int width, int cost, signed char* row) {
    int k = 0;
    for (int v = start; v <= lastHeld; ++v) {
        if (v == w) continue;
        const int take = cnt[v] < width ? cnt[v] : width;
        for (int c = 0; c < take; ++c) row[k++] = static_cast<signed char>(v);
    }
    for (int c = 0; c < cost; ++c) row[k++] = static_cast<signed char>(w);
    return k;
}

// The finders' straight of five on the list's counts; false when none.
bool FindStraight(const int cnt[18], int w, signed char* row) {
    const int s = LowestRun(HeldMask(cnt, 1, 0), 5);
    if (s != 0) {
        for (int p = 0; p < 5; ++p) row[p] = static_cast<signed char>(s + p);
        return true;
    }
    if (cnt[w] == 0) return false;
    for (int start = CV_Min; start <= CV_A; ++start) {
        int lastHeld = 0;
        const int cost = WildRunCost(cnt, w, start, 1, 5, &lastHeld);
        // The rules read no straight into four wild cards.
        if (cost < 0 || cost > 3) continue;
        WriteWildRun(cnt, w, start, lastHeld, 1, cost, row);
        return true;
    }
    return false;
}

// The finders' pair straight of `runLen` values on the list's counts; false
// when none.
bool FindPairStraight(const int cnt[18], int w, int runLen, signed char* row) {
    // The values held twice in the order of the list: the natural ones
    // ascending, then the wild value, which so continues a run only as its
    // top directly above the highest natural pair.
    const unsigned naturals = HeldMask(cnt, 2, w);
    int start = LowestRun(naturals, runLen);
    if (start == 0 && cnt[w] >= 2 && naturals != 0 && 31 - __builtin_clz(naturals) == w - 1) {
        start = LowestRun(naturals | (1u << w), runLen);
    }
    if (start != 0) {
        for (int p = 0; p < 2 * runLen; ++p) row[p] = static_cast<signed char>(start + p / 2);
        return true;
    }
    if (cnt[w] == 0) return false;
    for (int start = CV_Min; start <= CV_A; ++start) {
        int lastHeld = 0;
        const int cost = WildRunCost(cnt, w, start, 2, runLen, &lastHeld);
        if (cost < 0) continue;
        WriteWildRun(cnt, w, start, lastHeld, 2, cost, row);
        return true;
    }
    return false;
}

}  // namespace

void PlayingCards::PairStraightsWildByCounts(const int given[18]) {
    const int w = Wild();
    int cnt[18];
    std::memcpy(cnt, given, sizeof(cnt));
    int n = Total(cnt);
    static const int kLengths[] = {20, 18, 16, 14, 12, 10, 8, 6};
    while (n >= 1 && tts_DoubleShun_num < kMaxPairStraights) {
        signed char found[kPairStraightRowLen] = {0};
        int len = 0;
        for (int want : kLengths) {
            if (want > kPairStraightRowLen - 2 || n < want) continue;
            if (FindPairStraight(cnt, w, want / 2, found)) {
                len = want;
                break;
            }
        }
        if (len == 0) break;
        signed char* row = tts_DoubleShun[static_cast<int>(tts_DoubleShun_num)];
        std::memset(row, 0, kPairStraightRowLen);
        std::memcpy(row, found, static_cast<size_t>(len));
        ++tts_DoubleShun_num;
        for (int p = 0; p < len; ++p) --cnt[found[p]];
        n -= len;
    }
}

void PlayingCards::SinglesWildByCounts(const int given[18]) {
    const int w = Wild();
    int cnt[18];
    std::memcpy(cnt, given, sizeof(cnt));
    int n = Total(cnt);
    if (n < 1) return;

    int found = 0;
    while (tts_SingleShun_num < kMaxStraights && n >= 5) {
        signed char straight[5];
        if (!FindStraight(cnt, w, straight)) break;
        signed char* row = tts_SingleShun[static_cast<int>(tts_SingleShun_num)];
        std::memset(row, 0, kStraightRowLen);
        std::memcpy(row, straight, sizeof(straight));
        ++tts_SingleShun_num;
        ++found;
        for (int p = 0; p < 5; ++p) --cnt[straight[p]];
        n -= 5;
    }
    if (found == 0) return;

    // Lengthen: each card left, in the list's order (natural values
    // ascending, then the wild cards), continues the first row whose top lies
    // just below it and that stays a straight with it.
    auto place = [&](int v) {
        for (int r = 0; r < tts_SingleShun_num && r < kMaxStraights; ++r) {
            const int top = RowTop(tts_SingleShun[r], w);
            if (top <= 0 || top != v - 1) continue;
            if (GetSingles_cards_install(static_cast<signed char>(r), static_cast<signed char>(v)) != 0) {
                continue;
            }
            if (!RowIsStraightByValues(tts_SingleShun[r], w)) {
                tts_SingleShun[r][RowLen(tts_SingleShun[r], kRowLen) - 1] = 0;
                continue;
            }
            return;
        }
    };
    for (int v = CV_Min; v <= CV_A; ++v) {
        if (v == w) continue;
        for (int k = 0; k < cnt[v]; ++k) place(v);
    }
    for (int k = 0; k < cnt[w]; ++k) place(w);
}

bool PlayingCards::JoinRowsWildByCountsOnce(int a, int b, int cnt[18]) {
    const int w = Wild();
    signed char rows[kMaxStraights][kStraightRowLen];
    std::memcpy(rows, tts_SingleShun, sizeof(rows));
    const signed char num = tts_SingleShun_num;
    int saved[18];
    std::memcpy(saved, cnt, sizeof(saved));

    bool removed = false;
    bool changed = false;
    signed char* A = tts_SingleShun[a];
    signed char* B = tts_SingleShun[b];
    const int e = RowLen(A, kRowLen);
    const int L = RowLen(B, kRowLen);
    if (e + L <= kStraightRowLen - 1) {
        changed = true;
        removed = true;
        int j = 0;
        while (j < kStraightRowLen && B[j] != 0) {
            if (L - j >= 5) {
                // First try to continue A with spare cards, keeping B whole
                // from j: the list meets the natural values ascending, then
                // the wild cards.
                int next = RowTop(A, w) + 1;
                int pos = e + j;
                int appended = 0;
                for (int v = CV_Min; v <= CV_A && pos < kStraightRowLen - 1; ++v) {
                    if (v == w || cnt[v] == 0) continue;
                    if (next > 1 && v == next) {
                        A[pos++] = static_cast<signed char>(v);
                        --cnt[v];
                        ++appended;
                        ++next;
                    }
                }
                if (pos < kStraightRowLen - 1 && cnt[w] > 0 && next > 1 && next == w) {
                    A[pos++] = static_cast<signed char>(w);
                    --cnt[w];
                    ++appended;
                    ++next;
                }
                if (appended > 0) {
                    signed char rest[kStraightRowLen] = {0};
                    for (int k = j; k < kStraightRowLen; ++k) rest[k - j] = B[k];
                    std::memcpy(B, rest, kStraightRowLen);
                    removed = false;
                    break;
                }
            }
            A[e + j] = B[j];
            ++j;
        }
        if (removed) {
            for (int r = b; r + 1 < tts_SingleShun_num; ++r) {
                std::memcpy(tts_SingleShun[r], tts_SingleShun[r + 1], kStraightRowLen);
            }
            --tts_SingleShun_num;
            std::memset(tts_SingleShun[static_cast<int>(tts_SingleShun_num)], 0, kStraightRowLen);
        }
    }
    // With wild cards a row's entries are not its read values, so a join can
    // ask for more wild cards than the rows hold: such a join is undone.
    bool valid = RowIsStraightByValues(tts_SingleShun[a], w);
    if (!removed) valid = valid && RowIsStraightByValues(tts_SingleShun[b], w);
    if (valid) return removed;
    if (changed) {
        std::memcpy(tts_SingleShun, rows, sizeof(rows));
        tts_SingleShun_num = num;
        std::memcpy(cnt, saved, sizeof(saved));
    }
    return false;
}

void PlayingCards::JoinRowsWildByCounts(int cnt[18]) {
    const int w = Wild();
    value_counts::JoinRowsInTurn(
        [&] { return static_cast<int>(tts_SingleShun_num); },
        [&](int a, int b) {
            const int top = RowTop(tts_SingleShun[a], w);
            return top > 0 && top + 1 == tts_SingleShun[b][0];
        },
        [&](int a, int b) { return JoinRowsWildByCountsOnce(a, b, cnt); });
}
