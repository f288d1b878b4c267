// Play finders: which cards of a hand make a play of a given type and size
// that beats a given value. Used by the computer players for nearly every
// move, by the user's hints and by the hand analysis, so they keep everything
// on the stack and make a fixed number of short passes over the hand.
//
// Every finder looks through the hand in a fixed order of preference and
// takes the first candidate that qualifies. A candidate qualifies only when
// the card rules themselves recognise it as the asked type (with that type
// forced, as the table forces it on a follower) and value it above the value
// to beat: a finder must never hand the computer players a play that the
// session would refuse.
#include "cards/card_rules.h"

namespace {

constexpr int kValues = 18;  // value tables are indexed 0..17

int EffectiveWild(int w) {
    return (w >= CV_Min && w <= CV_A) ? w : 0;
}

// The hand a finder may work on: a count the arrays can hold and real cards
// only (a marker or an emptied slot would index past the value tables or be
// taken as a card).
bool UsableHand(int count, const CCard* hand, const CCard* out) {
    if (count < 0 || count > MAX_PLAY_CARDS || out == nullptr) return false;
    if (count > 0 && hand == nullptr) return false;
    for (int i = 0; i < count; ++i) {
        if (hand[i].value < CV_Min || hand[i].value > CV_BigJoker) return false;
    }
    return true;
}

// Cards per value; `upTo` is the highest value counted (15 leaves the jokers
// out, 17 counts every card).
void CountValues(int count, const CCard* hand, int upTo, int cnt[kValues]) {
    for (int v = 0; v < kValues; ++v) cnt[v] = 0;
    for (int i = 0; i < count; ++i) {
        if (hand[i].value <= upTo) ++cnt[hand[i].value];
    }
}

// Does this set of cards stand as a play of `type` beating `value`, exactly as
// the session will judge it? Works on copies: recognition and valuation sort.
bool Qualifies(int type, int n, const CCard* play, int value, int w) {
    if (n < 1 || n > MAX_PLAY_CARDS) return false;
    CCard probe[MAX_PLAY_CARDS];
    CGame_Base::Card_nCopy(n, probe, play);
    const int t = CGame_Base::CheckCardsType(n, probe, static_cast<signed char>(w),
                                             static_cast<signed char>(type));
    if (t != type) return false;
    CGame_Base::Card_nCopy(n, probe, play);
    return CGame_Base::CarculateCardsValue(type, n, probe, w) > value;
}

// The wild cards of a sorted hand, in hand order, and how many of them a
// candidate has used so far.
struct WildPool {
    int idx[4] = {0, 0, 0, 0};
    int n = 0;
    int used = 0;

    WildPool(int count, const CCard* hand, int w) {
        if (w == 0) return;
        for (int i = 0; i < count && n < 4; ++i) {
            if (hand[i].value == w) idx[n++] = i;
        }
    }
    int Left() const { return n - used; }
};

// Consecutive groups of `width` cards per value (straight 1, pair straight 2,
// plane 3), `runLen` values long, beating `value`. The natural search takes
// the lowest run every value of which is held `width` times (a wild card
// counting at its own value); the wild search starts at each held natural
// value, fills the holes upward with wild cards and, when the ace stops the
// run early, fills the missing length below it.
int SearchChain(int type, int width, int count, const CCard* hand, int runLen, CCard* out,
                int value, int w) {
    const int need = width * runLen;
    int cnt[kValues];
    CountValues(count, hand, CV_BigJoker, cnt);

    // Natural runs.
    for (int start = CV_Min; start + runLen - 1 <= CV_A; ++start) {
        bool held = true;
        for (int v = start; v < start + runLen && held; ++v) held = cnt[v] >= width;
        if (!held) continue;
        int taken = 0;
        for (int v = start; v < start + runLen; ++v) {
            int got = 0;
            for (int i = 0; i < count && got < width; ++i) {
                if (hand[i].value == v) {
                    out[taken++] = hand[i];
                    ++got;
                }
            }
        }
        if (Qualifies(type, need, out, value, w)) return 0;
    }

    const WildPool wilds(count, hand, w);
    if (wilds.n == 0) return -1;

    // Runs completed with wild cards.
    for (int start = CV_Min; start <= CV_A; ++start) {
        if (start == w || cnt[start] == 0) continue;
        int cost = 0;
        int run = 0;
        int lastHeld = start;
        bool ok = false;
        for (int v = start; v <= CV_A; ++v) {
            const bool natural = v != w && cnt[v] > 0;
            cost += natural ? (cnt[v] >= width ? 0 : width - cnt[v]) : width;
            ++run;
            if (natural) lastHeld = v;
            if (cost > wilds.n) break;
            if (run == runLen) {
                ok = true;
                break;
            }
            if (v == CV_A) {
                // The run cannot climb past the ace: the rest goes below its
                // start, which takes at least two values already held in it.
                if (run >= 2) {
                    cost += width * (runLen - run);
                    ok = cost <= wilds.n;
                }
                break;
            }
        }
        if (!ok) continue;
        int taken = 0;
        for (int v = start; v <= lastHeld; ++v) {
            if (v == w) continue;
            int got = 0;
            for (int i = 0; i < count && got < width; ++i) {
                if (hand[i].value == v) {
                    out[taken++] = hand[i];
                    ++got;
                }
            }
        }
        for (int k = 0; k < cost; ++k) out[taken++] = hand[wilds.idx[k]];
        if (taken == need && Qualifies(type, need, out, value, w)) return 0;
    }
    return -1;
}

}  // namespace

int CGame_Base::Search_Cards_byType(int type, int count, CCard* hand, int need, CCard* out,
                                    int value, int wild) {
    if (!UsableHand(count, hand, out)) return CT_Invalid;
    const int w = EffectiveWild(wild);
    if (w > 0 && type != CT_Single && type != CT_KingBomb && count > 0) SortCards(count, hand, w);
    int r = -1;
    switch (type) {
        case CT_Single: r = Search_Single(count, hand, need, out, value); break;
        case CT_Double: r = Search_Double(count, hand, need, out, value, w); break;
        case CT_Three: r = Search_Three(count, hand, need, out, value, w); break;
        case CT_Three1: r = Search_Three1(count, hand, need, out, value, w); break;
        case CT_SingleS: r = Search_SingleS(count, hand, need, out, value, w); break;
        case CT_DoubleS: r = Search_DoubleS(count, hand, need, out, value, w); break;
        case CT_ThreeS: r = Search_ThreeS(count, hand, need, out, value, w); break;
        case CT_ThreeD: r = Search_ThreeD(count, hand, need, out, value, w); break;
        case CT_FourD: r = Search_FourD(count, hand, need, out, value, w); break;
        case CT_Bomb: r = Search_Bomb(count, hand, need, out, value, w); break;
        case CT_KingBomb: r = Search_KingBomb(count, hand, need, out, value); break;
        case CT_Three2: r = Search_Three2(count, hand, need, out, value, w); break;
        case CT_ThreeTD: r = Search_ThreeTD(count, hand, need, out, value, w); break;
        case CT_FourTD: r = Search_FourTD(count, hand, need, out, value, w); break;
        default: return CT_Invalid;
    }
    return r == 0 ? type : CT_Invalid;
}

int CGame_Base::Search_Single(int count, const CCard* hand, int need, CCard* out, int value) {
    if (!UsableHand(count, hand, out) || need < 1 || need > count) return -1;
    int cnt[kValues];
    CountValues(count, hand, CV_BigJoker, cnt);
    bool used[MAX_PLAY_CARDS] = {};
    int taken = 0;
    // True singles first, then cards of pairs, triples and fours one by one.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count; ++i) {
            const int v = hand[i].value;
            if (used[i] || v <= value) continue;
            if ((pass == 0) != (cnt[v] == 1)) continue;
            used[i] = true;
            out[taken++] = hand[i];
            if (taken == need) {
                return (need == 1 && !Qualifies(CT_Single, 1, out, value, 0)) ? -1 : 0;
            }
        }
    }
    return -1;
}

int CGame_Base::Search_SingleS(int count, const CCard* hand, int need, CCard* out, int value, int wild) {
    if (!UsableHand(count, hand, out) || need < 5 || need > 12 || need > count) return -1;
    return SearchChain(CT_SingleS, 1, count, hand, need, out, value, EffectiveWild(wild));
}

int CGame_Base::Search_DoubleS(int count, const CCard* hand, int need, CCard* out, int value, int wild) {
    if (!UsableHand(count, hand, out) || need < 6 || need > MAX_PLAY_CARDS || need % 2 != 0 ||
        need > count) {
        return -1;
    }
    return SearchChain(CT_DoubleS, 2, count, hand, need / 2, out, value, EffectiveWild(wild));
}

int CGame_Base::Search_ThreeS(int count, const CCard* hand, int need, CCard* out, int value, int wild) {
    if (!UsableHand(count, hand, out) || need < 6 || need > 18 || need % 3 != 0 || need > count) {
        return -1;
    }
    return SearchChain(CT_ThreeS, 3, count, hand, need / 3, out, value, EffectiveWild(wild));
}

// Not yet built: these answer "not found" for now.
int CGame_Base::Search_Double(int, const CCard*, int, CCard*, int, int) { return -1; }
int CGame_Base::Search_Three(int, const CCard*, int, CCard*, int, int) { return -1; }
int CGame_Base::Search_Three1(int, const CCard*, int, CCard*, int, int) { return -1; }
int CGame_Base::Search_Three2(int, const CCard*, int, CCard*, int, int) { return -1; }
int CGame_Base::Search_ThreeD(int, const CCard*, int, CCard*, int, int) { return -1; }
int CGame_Base::Search_ThreeTD(int, const CCard*, int, CCard*, int, int) { return -1; }
int CGame_Base::Search_FourD(int, const CCard*, int, CCard*, int, int) { return -1; }
int CGame_Base::Search_FourTD(int, const CCard*, int, CCard*, int, int) { return -1; }
int CGame_Base::Search_Bomb(int, const CCard*, int, CCard*, int, int) { return -1; }
int CGame_Base::Search_KingBomb(int, const CCard*, int, CCard*, int) { return -1; }
int CGame_Base::Search_MaxBomb(int, const CCard*, int, CCard*, int, int) { return -1; }
