// Play recognition: is a set of cards a legal play, and of which type.
//
// Every recogniser works on a tally of the set (how many natural cards of each
// value, how many wild cards) rather than on card positions, so no card value
// ever indexes anything unchecked and the order of the cards cannot matter
// beyond what the card order already guarantees.
#include "cards/card_rules.h"

namespace {

constexpr int kValues = 18;  // tally index 0..17; only 3..17 are ever non-zero

// A set tallied once and handed to every type test.
struct Tally {
    int cnt[kValues];  // natural cards per value
    int W;             // wild cards
    int n;
    int w;             // effective wild value, 0 for none
};

int Jokers(const Tally& t) {
    return t.cnt[CV_SmallJoker] + t.cnt[CV_BigJoker];
}

// Natural values held within [from, to]: how many distinct ones, the lowest and
// the highest. Also reports the largest count seen.
struct Spread {
    int distinct = 0;
    int low = 0;
    int high = 0;
    int maxCount = 0;
};

Spread SpreadOf(const Tally& t, int from, int to) {
    Spread s;
    for (int v = from; v <= to; ++v) {
        const int c = t.cnt[v];
        if (c == 0) continue;
        if (s.distinct == 0) s.low = v;
        s.high = v;
        ++s.distinct;
        if (c > s.maxCount) s.maxCount = c;
    }
    return s;
}

// Natural cards above A (2s and jokers).
int HighCards(const Tally& t) {
    return t.cnt[CV_Two] + Jokers(t);
}

// n cards that are all one value 3..15 once the wild cards take that value.
bool OneValue(const Tally& t, int size) {
    if (t.n != size || Jokers(t) != 0) return false;
    return SpreadOf(t, CV_Min, CV_Two).distinct <= 1;
}

bool IsDouble(const Tally& t) { return OneValue(t, 2); }
bool IsThree(const Tally& t) { return OneValue(t, 3); }

bool IsBomb(const Tally& t) {
    if (t.n != 4) return false;
    // Three wild cards make a bomb of a joker.
    if (t.W == 3 && Jokers(t) == 1) return true;
    return OneValue(t, 4);
}

bool IsRocket(const Tally& t) {
    return t.n == 2 && t.cnt[CV_SmallJoker] == 1 && t.cnt[CV_BigJoker] == 1;
}

bool IsThree1(const Tally& t) {
    if (t.n != 4) return false;
    // Four wild cards, or a natural pair with two wild cards, are bombs only.
    if (t.W >= 4) return false;
    if (t.W == 2 && SpreadOf(t, CV_Min, CV_BigJoker).maxCount == 2) return false;
    if (t.W == 3) return true;  // the wild cards are a triple of their own value
    for (int v = CV_Min; v <= CV_Two; ++v) {
        const int c = t.cnt[v];
        if (c > 0 && c <= 3 && c + t.W >= 3) return true;
    }
    return false;
}

bool IsThree2(const Tally& t) {
    if (t.n != 5 || Jokers(t) != 0) return false;
    int counts[2] = {0, 0};
    int d = 0;
    for (int v = CV_Min; v <= CV_Two; ++v) {
        if (t.cnt[v] == 0) continue;
        if (d == 2) return false;
        counts[d++] = t.cnt[v];
    }
    if (d == 0) return true;
    if (d == 1) return counts[0] <= 3;
    return (counts[0] <= 3 && counts[1] <= 2) || (counts[0] <= 2 && counts[1] <= 3);
}

bool IsSingleS(const Tally& t) {
    if (t.n < 5 || t.n > 12) return false;
    if (t.W > 3 || HighCards(t) != 0) return false;  // four wild cards never join a straight
    const Spread s = SpreadOf(t, CV_Min, CV_A);
    if (s.maxCount > 1) return false;
    const int gaps = (s.high - s.low + 1) - s.distinct;
    return gaps <= t.W;
}

// Consecutive groups of `group` cards from 3 to A, the wild cards filling in.
bool IsRunOf(const Tally& t, int group) {
    if (HighCards(t) != 0) return false;
    const int k = t.n / group;
    const Spread s = SpreadOf(t, CV_Min, CV_A);
    if (s.maxCount > group) return false;
    if (s.distinct == 0) return k <= CV_A - CV_Min + 1;
    return s.high - s.low + 1 <= k;
}

bool IsDoubleS(const Tally& t) {
    if (t.n < 6 || t.n % 2 != 0) return false;
    return IsRunOf(t, 2);
}

bool IsThreeS(const Tally& t) {
    if (t.n < 6 || t.n > 18 || t.n % 3 != 0) return false;
    return IsRunOf(t, 3);
}

// Plane with single wings without wild cards: one upward scan. A triple apart
// from the run counts as wings and the run length drops back to one, so such a
// set never balances; a value held four times inside the run gives its
// fourth card to the wings.
bool IsThreeDNatural(const Tally& t) {
    int run = 0, last = 0, wings = 0;
    for (int v = CV_Min; v <= CV_A; ++v) {
        const int c = t.cnt[v];
        if (c == 3 || c == 4) {
            if (last == 0 || v == last + 1) {
                ++run;
                last = v;
                wings += c - 3;
            } else if (c == 3) {
                wings += 3;
                run = 1;
            } else {
                wings += 4;
            }
        } else if (c > 4) {
            return false;
        } else {
            wings += c;
        }
    }
    wings += HighCards(t);
    return run == wings && run >= 2;
}

// Plane with pair wings without wild cards.
bool IsThreeTDNatural(const Tally& t) {
    int run = 0, last = 0, pairs = 0;
    for (int v = CV_Min; v <= CV_A; ++v) {
        const int c = t.cnt[v];
        if (c == 0) continue;
        if (c == 3) {
            if (last != 0 && v != last + 1) return false;
            ++run;
            last = v;
        } else if (c == 4) {
            pairs += 2;
        } else if (c == 2) {
            pairs += 1;
        } else {
            return false;
        }
    }
    const int twos = t.cnt[CV_Two];
    if (twos == 2) pairs += 1;
    else if (twos == 4) pairs += 2;
    else if (twos != 0) return false;
    return run == pairs && run >= 2;
}

bool WingRun(const int* cnt, int W, int w, int n, int* low, int* top, int* spare) {
    for (int t = CV_A; t >= CV_Min; --t) {
        if (t == w || cnt[t] == 0) continue;
        int need = 0;
        int length = 0;
        for (int v = t; v >= CV_Min; --v) {
            const int c = (v == w) ? 0 : cnt[v];
            const int more = c >= 3 ? 0 : 3 - c;
            if (need + more > W) break;
            need += more;
            ++length;
            int withSpare = -1;
            if (n == 4 * length) withSpare = 0;
            else if (n == 4 * (length + 1) && W - need >= 3) withSpare = 1;
            if (withSpare < 0) continue;
            // The spare triple goes above the top, or below the run under an A.
            if (withSpare == 1 && t == CV_A && v == CV_Min) continue;
            *low = v;
            *top = t;
            *spare = withSpare;
            return true;
        }
    }
    return false;
}

bool PairWingRun(const int* cnt, int W, int w, int n, int* low, int* top, int* spare) {
    int singles = 0, triples = 0;
    for (int v = CV_Min; v <= CV_Two; ++v) {
        if (v == w) continue;
        if (cnt[v] == 1) ++singles;
        else if (cnt[v] == 3) ++triples;
    }
    for (int t = CV_A; t >= CV_Min; --t) {
        if (t == w || cnt[t] == 0 || cnt[t] >= 4) continue;
        int need = 0, length = 0, runSingles = 0, runTriples = 0;
        for (int v = t; v >= CV_Min; --v) {
            // At the wild value's own place the wild cards are what is held there.
            const int held = (v == w) ? W : cnt[v];
            if (held >= 4) break;
            const int more = (v == w || cnt[v] == 0) ? 3 : 3 - cnt[v];
            if (need + more > W) break;
            need += more;
            ++length;
            if (v != w) {
                if (cnt[v] == 1) ++runSingles;
                else if (cnt[v] == 3) ++runTriples;
            }
            int left = -1;
            int withSpare = 0;
            if (length >= 2 && n == 5 * length) {
                left = W - need;
            } else if (n == 5 * (length + 1) && W - need >= 3) {
                left = W - need - 3;
                withSpare = 1;
            }
            if (left < 0) continue;
            if (withSpare == 1 && t == CV_A && v == CV_Min) continue;
            // Every single or triple outside the run takes one wild card to
            // pair up; what is left must pair among itself.
            const int rest = left - (singles - runSingles) - (triples - runTriples);
            if (rest < 0 || rest % 2 != 0) continue;
            *low = v;
            *top = t;
            *spare = withSpare;
            return true;
        }
    }
    return false;
}

bool IsThreeD(const Tally& t) {
    if (t.n != 8 && t.n != 12 && t.n != 16 && t.n != 20) return false;
    if (t.W == 0) return IsThreeDNatural(t);
    int low, top, spare;
    return WingRun(t.cnt, t.W, t.w, t.n, &low, &top, &spare);
}

bool IsThreeTD(const Tally& t) {
    if (t.n != 10 && t.n != 15 && t.n != 20) return false;
    if (Jokers(t) != 0) return false;
    if (t.W == 0) return IsThreeTDNatural(t);
    int low, top, spare;
    return PairWingRun(t.cnt, t.W, t.w, t.n, &low, &top, &spare);
}

bool IsFourD(const Tally& t) {
    if (t.n != 6) return false;
    if (t.cnt[CV_SmallJoker] != 0 && t.cnt[CV_BigJoker] != 0) return false;
    if (t.W >= 4) return true;
    for (int v = CV_Min; v <= CV_Two; ++v) {
        if (t.cnt[v] > 0 && t.cnt[v] + t.W >= 4) return true;
    }
    return false;
}

bool IsFourTD(const Tally& t) {
    if (t.n != 8 || Jokers(t) != 0) return false;
    int fours = 0, twos = 0, singles = 0, triples = 0;
    for (int v = CV_Min; v <= CV_Two; ++v) {
        switch (t.cnt[v]) {
            case 1: ++singles; break;
            case 2: ++twos; break;
            case 3: ++triples; break;
            case 4: ++fours; break;
            default: break;
        }
    }
    if (t.W == 0) return fours == 1 && twos == 2;
    // With wild cards a second four counts as two pairs; every single or
    // triple takes one wild card to pair up, and the rest pair among itself.
    for (int v = CV_Two; v >= CV_Min; --v) {
        if (v == t.w) continue;
        const int c = t.cnt[v];
        if (c + t.W < 4) continue;
        const int otherSingles = singles - (c == 1 ? 1 : 0);
        const int otherTriples = triples - (c == 3 ? 1 : 0);
        const int rest = c + t.W - 4 - otherSingles - otherTriples;
        if (rest >= 0 && rest % 2 == 0) return true;
    }
    return false;
}

bool TallyOf(int n, const CCard* cards, int w, Tally* t) {
    t->n = n;
    t->w = EffectiveWild(w);
    for (int v = 0; v < kValues; ++v) t->cnt[v] = 0;
    t->W = 0;
    if (n < 1 || n > MAX_PLAY_CARDS || cards == nullptr) return false;
    for (int i = 0; i < n; ++i) {
        const int v = cards[i].value;
        if (!IsCardValue(v)) return false;
        if (v == t->w) ++t->W;
        else ++t->cnt[v];
    }
    // No deck holds five cards of one value.
    if (t->W > 4) return false;
    for (int v = CV_Min; v <= CV_BigJoker; ++v) {
        if (t->cnt[v] > 4) return false;
    }
    return true;
}

using TypeTest = bool (*)(const Tally&);

TypeTest TestOf(int type) {
    switch (type) {
        case CT_Double: return IsDouble;
        case CT_Three: return IsThree;
        case CT_Three1: return IsThree1;
        case CT_SingleS: return IsSingleS;
        case CT_DoubleS: return IsDoubleS;
        case CT_ThreeS: return IsThreeS;
        case CT_ThreeD: return IsThreeD;
        case CT_FourD: return IsFourD;
        case CT_Bomb: return IsBomb;
        case CT_KingBomb: return IsRocket;
        case CT_Three2: return IsThree2;
        case CT_ThreeTD: return IsThreeTD;
        case CT_FourTD: return IsFourTD;
        default: return nullptr;
    }
}

int Check(int n, const CCard* cards, int w, TypeTest test) {
    Tally t;
    if (!TallyOf(n, cards, w, &t)) return -1;
    return test(t) ? 0 : -1;
}

// The order in which an unforced set is tried after single, rocket and bomb.
constexpr int kTryOrder[] = {
    CT_Double, CT_Three, CT_Three1, CT_Three2, CT_SingleS, CT_DoubleS, CT_ThreeS,
    CT_ThreeD, CT_ThreeTD, CT_FourD, CT_FourTD,
};

// The sizes each test of the try order can answer yes for: every test starts
// by refusing any other number of cards.
constexpr bool SizeFits(int type, int n) {
    switch (type) {
        case CT_Double: return n == 2;
        case CT_Three: return n == 3;
        case CT_Three1: return n == 4;
        case CT_Three2: return n == 5;
        case CT_SingleS: return n >= 5 && n <= 12;
        case CT_DoubleS: return n >= 6 && n % 2 == 0;
        case CT_ThreeS: return n >= 6 && n <= 18 && n % 3 == 0;
        case CT_ThreeD: return n == 8 || n == 12 || n == 16 || n == 20;
        case CT_ThreeTD: return n == 10 || n == 15 || n == 20;
        case CT_FourD: return n == 6;
        case CT_FourTD: return n == 8;
        default: return true;
    }
}

// Per size, the tests of the try order that can answer yes, in that order,
// so that a set is put only to those.
struct SizeTries {
    int count = 0;
    int type[11] = {};
};

struct TryTable {
    SizeTries bySize[MAX_PLAY_CARDS + 1];
};

constexpr TryTable BuildTryTable() {
    TryTable out;
    for (int n = 0; n <= MAX_PLAY_CARDS; ++n) {
        for (const int type : kTryOrder) {
            if (SizeFits(type, n)) out.bySize[n].type[out.bySize[n].count++] = type;
        }
    }
    return out;
}

constexpr TryTable kTryTable = BuildTryTable();

}  // namespace

// ---- Shared with the readings ----------------------------------------------

int CGame_Base::FindWingRun(const int counts[18], int wild, int w, int n, int* low, int* top,
                            int* spare) {
    return WingRun(counts, wild, EffectiveWild(w), n, low, top, spare) ? 0 : -1;
}

int CGame_Base::FindPairWingRun(const int counts[18], int wild, int w, int n, int* low, int* top,
                                int* spare) {
    return PairWingRun(counts, wild, EffectiveWild(w), n, low, top, spare) ? 0 : -1;
}

// ---- Recognisers -------------------------------------------------------------

int CGame_Base::IsCheckType_Single(int n, const CCard* cards) {
    if (n != 1 || cards == nullptr) return -1;
    return IsCardValue(cards[0].value) ? 0 : -1;
}

int CGame_Base::IsCheckType_KingBomb(int n, const CCard* cards) { return Check(n, cards, 0, IsRocket); }
int CGame_Base::IsCheckType_Double(int n, const CCard* cards, int w) { return Check(n, cards, w, IsDouble); }
int CGame_Base::IsCheckType_Three(int n, const CCard* cards, int w) { return Check(n, cards, w, IsThree); }
int CGame_Base::IsCheckType_Three1(int n, const CCard* cards, int w) { return Check(n, cards, w, IsThree1); }
int CGame_Base::IsCheckType_Three2(int n, const CCard* cards, int w) { return Check(n, cards, w, IsThree2); }
int CGame_Base::IsCheckType_SingeS(int n, const CCard* cards, int w) { return Check(n, cards, w, IsSingleS); }
int CGame_Base::IsCheckType_DoubleS(int n, const CCard* cards, int w) { return Check(n, cards, w, IsDoubleS); }
int CGame_Base::IsCheckType_ThreeS(int n, const CCard* cards, int w) { return Check(n, cards, w, IsThreeS); }
int CGame_Base::IsCheckType_ThreeD(int n, const CCard* cards, int w) { return Check(n, cards, w, IsThreeD); }
int CGame_Base::IsCheckType_ThreeTD(int n, const CCard* cards, int w) { return Check(n, cards, w, IsThreeTD); }
int CGame_Base::IsCheckType_FourD(int n, const CCard* cards, int w) { return Check(n, cards, w, IsFourD); }
int CGame_Base::IsCheckType_FourTD(int n, const CCard* cards, int w) { return Check(n, cards, w, IsFourTD); }
int CGame_Base::IsCheckType_Bomb(int n, const CCard* cards, int w) { return Check(n, cards, w, IsBomb); }

int CGame_Base::GetThreeCardsValue(int n, const CCard* cards) {
    if (n < 1 || n > MAX_PLAY_CARDS || cards == nullptr) return -1;
    int cnt[kValues] = {};
    for (int i = 0; i < n; ++i) {
        const int v = cards[i].value;
        if (IsCardValue(v)) ++cnt[v];
    }
    for (int v = CV_Min; v <= CV_BigJoker; ++v) {
        if (cnt[v] == 3) return v;
    }
    return -1;
}

int CGame_Base::CheckCardsType(int n, CCard* cards, signed char wild, signed char forced) {
    if (n < 1 || n > MAX_PLAY_CARDS || cards == nullptr) return CT_Invalid;
    // One card stands in the card order and is a single, wild or not.
    if (n == 1) return IsCardValue(cards[0].value) ? CT_Single : CT_Invalid;
    const int w = EffectiveWild(wild);

    // One pass tallies the set and sees whether it already stands in the
    // card order. Only a set out of that order, or one with two or more wild
    // cards at its end (the card order's exchanges turn that block round),
    // is changed by sorting.
    Tally t;
    t.n = n;
    t.w = w;
    for (int v = 0; v < kValues; ++v) t.cnt[v] = 0;
    t.W = 0;
    bool ordered = true;
    bool valid = true;
    bool overfull = false;  // five cards of one value, which no deck holds
    int last = 0;
    for (int i = 0; i < n; ++i) {
        const int v = cards[i].value;
        if (!IsCardValue(v)) {
            valid = false;
            break;
        }
        if (v == w) {
            ++t.W;
        } else {
            if (t.W > 0 || v < last) ordered = false;
            last = v;
            if (++t.cnt[v] > 4) overfull = true;
        }
    }
    if (!valid || !ordered) {
        SortCards(n, cards, w);
    } else if (t.W >= 2) {
        // In the card order already: the card order's exchanges only turn
        // the block of wild cards at the end round (each exchanges places
        // with every later one), which is what this does directly.
        for (int i = n - t.W, j = n - 1; i < j; ++i, --j) {
            const CCard c = cards[i];
            cards[i] = cards[j];
            cards[j] = c;
        }
    }
    if (!valid || t.W > 4 || overfull) return CT_Invalid;

    if (n == 1) return CT_Single;
    if (IsRocket(t)) return CT_KingBomb;
    if (IsBomb(t)) return CT_Bomb;

    if (forced > 0 && w != 0) {
        // Only the reading the caller asked for counts; bomb and rocket were
        // recognised above and cannot be forced.
        if (forced == CT_Bomb || forced == CT_KingBomb) return CT_Invalid;
        const TypeTest test = TestOf(forced);
        if (test == nullptr) return CT_Invalid;
        return test(t) ? static_cast<int>(forced) : static_cast<int>(CT_Invalid);
    }

    const SizeTries& tries = kTryTable.bySize[n];
    for (int k = 0; k < tries.count; ++k) {
        if (TestOf(tries.type[k])(t)) return tries.type[k];
    }
    return CT_Invalid;
}
