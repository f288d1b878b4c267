// Questions about an analysed hand: sizes and values of its straights, pair
// straights and planes, the singles and pairs left once kickers are taken, a
// pair made with a wild card, the tentatively taken cards, and the exchange
// list of the deal's strong-card swap.
#include "cards/playing_cards.h"

namespace {

// Only the first len entries are searched, so callers pass the counted length and the zero that
// ends a row is never looked at.
bool RowHolds(const signed char* row, int len, int value) {
    for (int p = 0; p < len; ++p) {
        if (row[p] == value) return true;
    }
    return false;
}

}  // namespace

// A row's length is the position of its first 0. A bad index and a row with no 0 both answer -1,
// which the value method below passes on.
signed char PlayingCards::GetCountsingles_Count(int i) {
    if (i < 0 || i >= tts_SingleShun_num || i >= kMaxStraights) return -1;
    for (int p = 0; p < kStraightRowLen; ++p) {
        if (tts_SingleShun[i][p] == 0) return static_cast<signed char>(p);
    }
    return -1;
}

int PlayingCards::GetCountsingles_Value(int i) {
    const int n = GetCountsingles_Count(i);
    if (n < 0) return -1;
    const int w = Wild();
    int sum = 0;
    // A row holding the wild value is summed from the values its cards stand for. If the cards
    // can't be taken or read as a straight, control falls through to the plain sum of the row.
    if (w > 0 && RowHolds(tts_SingleShun[i], n, w)) {
        // Valued on its reading, as the play value of these cards is.
        CCard cards[MAX_PLAY_CARDS], read[MAX_PLAY_CARDS];
        int k = 0;
        if (Get_SingleS_Cards(&k, cards, i) == CT_SingleS &&
            ChangeLaiCards_byType(CT_SingleS, k, cards, read, w) == 0) {
            for (int c = 0; c < k; ++c) sum += read[c].value;
            return 4000 + sum;
        }
    }
    // The row 3, 4, 5, 6, 7 sums to 25 and answers 4025.
    for (int p = 0; p < n; ++p) sum += tts_SingleShun[i][p];
    return 4000 + sum;
}

int PlayingCards::GetCountsDoubleS_Count(int i) {
    // The result counts cards, not pairs, because the row has one entry per card: 3, 3, 4, 4, 5, 5
    // gives 6.
    if (i < 0 || i >= tts_DoubleShun_num || i >= kMaxPairStraights) return -1;
    for (int p = 0; p < kPairStraightRowLen; ++p) {
        if (tts_DoubleShun[i][p] == 0) return p;
    }
    return -1;
}

int PlayingCards::GetCountsDoubleS_Value(int i) {
    const int n = GetCountsDoubleS_Count(i);
    if (n < 0) return -1;
    const int w = Wild();
    int sum = 0;
    if (w > 0 && RowHolds(tts_DoubleShun[i], n, w)) {
        CCard cards[MAX_PLAY_CARDS], read[MAX_PLAY_CARDS];
        int k = 0;
        if (Get_DoubleS_Cards(&k, cards, i) == CT_DoubleS &&
            ChangeLaiCards_byType(CT_DoubleS, k, cards, read, w) == 0) {
            for (int c = 0; c < k; ++c) sum += read[c].value;
            return 5000 + sum;
        }
    }
    for (int p = 0; p < n; ++p) sum += tts_DoubleShun[i][p];
    return 5000 + sum;
}

int PlayingCards::GetCountsThreeS_num_Count(int i) {
    if (i < 0 || i >= tts_ThreeShun_num || i >= kMaxPlanes) return -1;
    const int from = tts_ThreeShun[i][0], to = tts_ThreeShun[i][1];
    // A reversed range is an empty plane with 0 cards, while a bad index is -1.
    if (to < from) return 0;
    return 3 * (to - from + 1);
}

int PlayingCards::GetCountsThreeS_num_Value(int i, int type) {
    if (i < 0 || i >= tts_ThreeShun_num || i >= kMaxPlanes) return -1;
    int sum = 0;
    // Only the triples count, never the kickers. A plane from 3 to 4 sums to 9 + 12 = 21, so it
    // answers 6021, 7021 or 7521 by type; another type answers 0, not -1.
    for (int v = tts_ThreeShun[i][0]; v <= tts_ThreeShun[i][1]; ++v) sum += 3 * v;
    switch (type) {
        case CT_ThreeS: return 6000 + sum;
        case CT_ThreeD: return 7000 + sum;
        case CT_ThreeTD: return 7500 + sum;
        default: return 0;
    }
}

// Singles and pairs left free once every plane and triple took its kickers.
void PlayingCards::ShareCounts(int* singles, int* pairs) const {
    // The sharing works on local counts, so the hand's tables stay as they are and each call
    // starts afresh.
    int s = tts_One_num, d = tts_Two_num;
    for (int p = 0; p < tts_ThreeShun_num && p < kMaxPlanes; ++p) {
        const int from = tts_ThreeShun[p][0], to = tts_ThreeShun[p][1];
        const int wings = to < from ? 0 : to - from + 1;
        // A plane needs one wing per triple and never mixes singles with whole pairs. With 1
        // single and 2 pairs, a plane of two triples uses both pairs and the single stays free.
        if (s >= wings) {
            s -= wings;
        } else if (d >= wings) {
            d -= wings;
        } else if (2 * d >= wings) {
            // Pairs split for the wings; an odd wing leaves a single over.
            d -= wings / 2;
            if (wings % 2 == 1) s += 1;
        }
    }
    // Triples come after the planes and take one kicker each, a single before a pair. Once both
    // counts are 0 the remaining triples change nothing.
    for (int t = 0; t < tts_Three_num; ++t) {
        if (s > 0) --s;
        else if (d > 0) --d;
    }
    *singles = s;
    *pairs = d;
}

int PlayingCards::Get_one_card_shenyu() {
    int s = 0, d = 0;
    ShareCounts(&s, &d);
    return s;
}

int PlayingCards::Get_two_card_shenyu() {
    int s = 0, d = 0;
    ShareCounts(&s, &d);
    return d;
}

int PlayingCards::Get_small_one_card_shenyu() {
    int small = 0;
    for (int i = 0; i < tts_One_num && i < kMaxSingles; ++i) {
        if (tts_One[i] < 10) ++small;
    }
    // The free count covers singles of every value, so the result can be negative: 11 and 12 as
    // the only singles, with no plane or triple, give 0 - 2 = -2.
    return small - Get_one_card_shenyu();
}

int PlayingCards::Get_Double_Cards_Bylaizi(int* n, CCard* out, int value) {
    if (n == nullptr || out == nullptr || !IsCardValue(value)) return CT_Invalid;
    const int w = Wild();
    if (w == 0) return CT_Invalid;
    CCard hand[MAX_PLAY_CARDS];
    const int count = CopyCards(hand);
    bool first = false, second = false;
    for (int i = 0; i < count; ++i) {
        // The natural card goes to out[0] and the wild one to out[1], in whichever order the hand
        // holds them. If value is itself the wild value, the first wild card fills out[0] and the
        // second fills out[1].
        if (!first && hand[i].value == value) {
            out[0] = hand[i];
            hand[i].value = CV_MarkUsed;
            first = true;
        } else if (!second && hand[i].value == w) {
            out[1] = hand[i];
            hand[i].value = CV_MarkUsed;
            second = true;
        }
        if (first && second) {
            *n = 2;
            return CT_Double;
        }
    }
    return CT_Invalid;
}

int PlayingCards::GetWillPlayingCards(int start, int k, CCard* out) {
    const int will = m_WillCount;
    // Comparing k with will - start avoids adding start and k, which could overflow. With k of 0 a
    // null out is accepted, but at least one card must be tentatively taken.
    if (will < 1 || will > MAX_PLAY_CARDS || k < 0 || start < 0 || k > will - start) return -1;
    if (k > 0 && out == nullptr) return -1;
    for (int i = 0; i < k; ++i) {
        out[i].color = m_WillCards[start + i].color;
        out[i].value = m_WillCards[start + i].value;
    }
    return 0;
}

int PlayingCards::getCardValueIndex(int value) {
    const int n = m_nCardsCount;
    for (int i = 0; i < n && i < MAX_PLAY_CARDS; ++i) {
        if (m_Cards[i].value == value) return i;
    }
    return -1;
}

int PlayingCards::CanExchangeCardsIndex(int flag) {
    const signed char* c = tts_Value_num;
    // The answer is left in tts_Exchange and its count; the return value is 0 even when the list
    // is empty. Earlier passes fill the limited room first, and a value may be listed twice.
    tts_Exchange_num = 0;
    // The list has room for kMaxExchange values; later candidates are dropped.
    auto list = [this](int v) {
        if (tts_Exchange_num < kMaxExchange) tts_Exchange[tts_Exchange_num++] = static_cast<signed char>(v);
    };
    auto singles = [&](int bound) {
        for (int i = 0; i < tts_One_num && i < kMaxSingles; ++i) {
            const int v = tts_One[i];
            if (v < CV_Min || v > bound) continue;
            // A single is passed over when the two values above it, or the values on both sides,
            // are each held at least twice: a 6 beside two 7s and two 8s is not listed.
            const bool a = c[v + 1] < 2 || c[v + 2] < 2;
            const bool b = v <= 3 || c[v + 1] < 2 || c[v - 1] < 2;
            if (a && b) list(v);
        }
    };

    // Singles that do not sit between pairs.
    singles(12);

    // Missing values with no four held values around them.
    for (int v = CV_Min; v <= CV_J; ++v) {
        if (c[v] != 0) continue;
        int run = 0;
        const int from = v - 4 > CV_Min ? v - 4 : CV_Min;
        for (int j = from; j <= v + 3; ++j) {
            // The missing value is skipped without ending the run, so cards on both sides join up.
            // For 7 with 5, 6, 8 and 9 held, the run reaches 4 and 7 is not listed.
            if (j == v) continue;
            if (c[j] >= 1) {
                if (++run >= 4) break;
            } else {
                run = 0;
                // A gap above v ends the search, since cards beyond it no longer connect to v; a
                // gap below only restarts the run.
                if (j > v) break;
            }
        }
        if (run <= 3) list(v);
    }

    // Straight values up to 10 that are not part of two pairs in a row.
    for (int r = 0; r < tts_SingleShun_num && r < kMaxStraights; ++r) {
        for (int p = 0; p < kStraightRowLen; ++p) {
            const int a = tts_SingleShun[r][p];
            if (a == 0 || a > 10) break;
            if (a < CV_Min) continue;
            // The three tests cover pairs on both sides, on the two values below and on the two
            // above. The limits 3 and 4 keep the lookups from going below value 3.
            const bool ok1 = a <= 3 || c[a + 1] < 2 || c[a - 1] < 2;
            const bool ok2 = a <= 4 || c[a - 1] < 2 || c[a - 2] < 2;
            const bool ok3 = c[a + 1] < 2 || c[a + 2] < 2;
            if (ok1 && ok2 && ok3) list(a);
        }
    }

    // The counts have not changed, so this second pass can only add 13.
    if (tts_Exchange_num == 0 && tts_One_num > 0) singles(13);
    if (flag != 0 && tts_Exchange_num == 0) {
        for (int v = CV_Min; v <= CV_A; ++v) {
            // This last resort also lists values not held at all, lowest first until the list is
            // full.
            if (c[v] <= 2) list(v);
        }
    }
    return 0;
}
