// The decomposition of a hand worked out on the counts per value. This file
// holds the steps for a working list without wild cards (the hand holds none,
// or its bombs took every one); playing_cards_counts_wild.cpp those for a list
// that keeps some.
//
// Without a wild card the card lists of the decomposition carry nothing but
// their values: every list is in ascending order, a straight or pair straight
// found in one is the lowest run of held values, a row's top is its last
// entry and every row is a run of consecutive natural values not of the wild
// value, which the rules read as the straight it looks like whatever the wild
// value (so the checks that undo a join or a lengthening never fire, even
// when the rest of the hand holds wild cards). The steps below are those of
// the list decomposition (CarculatemyCards, GetSinglesCards,
// GetSingles_cards_combin, GetDoubleS_cards, ShareLeftovers) in the same
// order, on the same tables, with a card list replaced by its counts.
#include <cstring>

#include "cards/playing_cards.h"
#include "cards/value_counts.h"

namespace {

using value_counts::HeldMask;
using value_counts::LowestRun;
using value_counts::RowLen;
using value_counts::Total;

// A row of natural values ends at its last entry (the positions 5..14 are
// the ones a straight can end at).
int NaturalTop(const signed char* row) {
    for (int p = 5; p <= 14; ++p) {
        if (row[p] == 0) return row[p - 1];
    }
    return -1;
}

}  // namespace

bool PlayingCards::DecomposeByCounts() {
    const int w = Wild();
    // 9. The working list: no 2s, no jokers.
    int L[18] = {0};
    for (int v = CV_Min; v <= CV_A; ++v) L[v] = tts_Value_num[v];
    // 10. Without the bombs' cards: their wild cards first, then their values.
    int wildUsed = 0;
    for (int b = 0; b < tts_Bomb_num; ++b) wildUsed += tts_Bomb[b][1];
    if (w > 0) L[w] = wildUsed >= L[w] ? 0 : L[w] - wildUsed;
    for (int b = 0; b < tts_Bomb_num; ++b) {
        const int v = tts_Bomb[b][0];
        if (v >= CV_Min && v <= CV_A) L[v] = 0;
    }
    // 11. Without the planes' values.
    for (int p = 0; p < tts_ThreeShun_num; ++p) {
        for (int v = tts_ThreeShun[p][0]; v <= tts_ThreeShun[p][1]; ++v) {
            if (v >= CV_Min && v <= CV_A) L[v] = 0;
        }
    }
    // A lone joker is flagged.
    if (tts_KingBomb == 0) {
        if (tts_Value_num[CV_BigJoker] > 0) tts_BigKing = 1;
        if (tts_Value_num[CV_SmallJoker] > 0) tts_SmallKing = 1;
    }
    // Wild cards left in the list take the reading rules' way through.
    DecomposeRestByCounts(L, w > 0 && L[w] > 0);
    return true;
}

void PlayingCards::DecomposeRestByCounts(const int L[18], bool wildLeft) {
    const int w = Wild();
    // 12. Empty straight table.
    tts_SingleShun_num = 0;
    std::memset(tts_SingleShun, 0, sizeof(tts_SingleShun));

    int work[18];
    auto withoutRows = [&]() {
        std::memcpy(work, L, sizeof(work));
        for (int r = 0; r < tts_SingleShun_num && r < kMaxStraights; ++r) {
            for (int p = 0; p < kStraightRowLen && tts_SingleShun[r][p] != 0; ++p) {
                const int v = tts_SingleShun[r][p];
                if (work[v] > 0) --work[v];
            }
        }
    };
    auto singles = [&]() {
        if (wildLeft) {
            SinglesWildByCounts(work);
        } else {
            SinglesByCounts(work);
        }
    };

    // 13. First straight pass, without the natural triples (a value the bombs
    // or planes took is 0 in the list already).
    std::memcpy(work, L, sizeof(work));
    for (int v = CV_Min; v <= CV_A; ++v) {
        if (tts_Value_num[v] == 3 && v != w) work[v] = 0;
    }
    singles();
    // 14. Second pass over what the first left, triples included.
    withoutRows();
    singles();
    // 15. Join rows that continue one another.
    withoutRows();
    if (wildLeft) {
        JoinRowsWildByCounts(work);
    } else {
        JoinRowsByCounts(work);
    }
    // 16. The rest without the rows as they now stand.
    withoutRows();
    SortSingles();

    // 17. Pair straights.
    tts_DoubleShun_num = 0;
    std::memset(tts_DoubleShun, 0, sizeof(tts_DoubleShun));
    if (wildLeft) {
        PairStraightsWildByCounts(work);
    } else {
        PairStraightsByCounts(work);
    }
    for (int r = 0; r < tts_DoubleShun_num && r < kMaxPairStraights; ++r) {
        for (int p = 0; p < kPairStraightRowLen && tts_DoubleShun[r][p] != 0; ++p) {
            const int v = tts_DoubleShun[r][p];
            if (work[v] > 0) --work[v];
        }
    }

    // 18, 19, 20. Triples, pairs and singles from what is left, then the free
    // wild cards.
    ShareLeftoverCounts(work);
}

void PlayingCards::SinglesByCounts(const int given[18]) {
    int cnt[18];
    std::memcpy(cnt, given, sizeof(cnt));
    int n = Total(cnt);
    if (n < 1) return;

    int found = 0;
    while (tts_SingleShun_num < kMaxStraights && n >= 5) {
        // The lowest five values held in a row.
        const int start = LowestRun(HeldMask(cnt, 1), 5);
        if (start == 0) break;
        signed char* row = tts_SingleShun[static_cast<int>(tts_SingleShun_num)];
        std::memset(row, 0, kStraightRowLen);
        for (int p = 0; p < 5; ++p) {
            row[p] = static_cast<signed char>(start + p);
            --cnt[start + p];
        }
        ++tts_SingleShun_num;
        ++found;
        n -= 5;
    }
    if (found == 0) return;

    // Lengthen: each card left, ascending, continues the first row whose top
    // lies just below it.
    for (int v = CV_Min; v <= CV_A; ++v) {
        for (int k = 0; k < cnt[v]; ++k) {
            for (int r = 0; r < tts_SingleShun_num; ++r) {
                const int top = NaturalTop(tts_SingleShun[r]);
                if (top <= 0 || top != v - 1) continue;
                if (GetSingles_cards_install(static_cast<signed char>(r), static_cast<signed char>(v)) != 0) {
                    continue;
                }
                break;
            }
        }
    }
}

bool PlayingCards::JoinRowsByCountsOnce(int a, int b, int cnt[18]) {
    signed char* A = tts_SingleShun[a];
    signed char* B = tts_SingleShun[b];
    const int e = RowLen(A, kStraightRowLen);
    const int L = RowLen(B, kStraightRowLen);
    if (e + L > kStraightRowLen - 1) return false;

    int j = 0;
    while (j < kStraightRowLen && B[j] != 0) {
        if (L - j >= 5) {
            // First try to continue A with spare cards, keeping B whole from j.
            int next = NaturalTop(A) + 1;
            int pos = e + j;
            int appended = 0;
            // The spare cards ascend, so they continue A value by value.
            while (next > 1 && next <= CV_A && pos < kStraightRowLen - 1 && cnt[next] > 0) {
                A[pos++] = static_cast<signed char>(next);
                --cnt[next];
                ++appended;
                ++next;
            }
            if (appended > 0) {
                signed char rest[kStraightRowLen] = {0};
                for (int k = j; k < kStraightRowLen; ++k) rest[k - j] = B[k];
                std::memcpy(B, rest, kStraightRowLen);
                return false;
            }
        }
        A[e + j] = B[j];
        ++j;
    }

    for (int r = b; r + 1 < tts_SingleShun_num; ++r) {
        std::memcpy(tts_SingleShun[r], tts_SingleShun[r + 1], kStraightRowLen);
    }
    --tts_SingleShun_num;
    std::memset(tts_SingleShun[static_cast<int>(tts_SingleShun_num)], 0, kStraightRowLen);
    return true;
}

void PlayingCards::JoinRowsByCounts(int cnt[18]) {
    value_counts::JoinRowsInTurn(
        [&] { return static_cast<int>(tts_SingleShun_num); },
        [&](int a, int b) {
            const int top = NaturalTop(tts_SingleShun[a]);
            return top > 0 && top + 1 == tts_SingleShun[b][0];
        },
        [&](int a, int b) { return JoinRowsByCountsOnce(a, b, cnt); });
}

void PlayingCards::PairStraightsByCounts(const int given[18]) {
    int cnt[18];
    std::memcpy(cnt, given, sizeof(cnt));
    int n = Total(cnt);
    if (n < 1) return;
    static const int kLengths[] = {20, 18, 16, 14, 12, 10, 8, 6};
    while (tts_DoubleShun_num < kMaxPairStraights) {
        int len = 0, start = 0;
        const unsigned pairs = HeldMask(cnt, 2);
        for (int want : kLengths) {
            if (want > kPairStraightRowLen - 2 || n < want) continue;
            // The lowest `want / 2` values held twice in a row.
            start = LowestRun(pairs, want / 2);
            if (start != 0) {
                len = want;
                break;
            }
        }
        if (len == 0) return;
        signed char* row = tts_DoubleShun[static_cast<int>(tts_DoubleShun_num)];
        std::memset(row, 0, kPairStraightRowLen);
        for (int p = 0; p < len; ++p) row[p] = static_cast<signed char>(start + p / 2);
        ++tts_DoubleShun_num;
        for (int v = start; v < start + len / 2; ++v) cnt[v] -= 2;
        n -= len;
    }
}
