// Play finders: which cards of a hand make a play of a given type and size
// that beats a given value. Used by the computer players for nearly every
// move, by the user's hints and by the hand analysis, so they keep everything
// on the stack and make a few short passes over the hand; only a group whose
// first attachment the rules refuse costs a search over the rest's choices,
// bounded by the 20 cards of a hand.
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

// The hand a finder may work on: a count the arrays can hold and real cards
// only (a marker or an emptied slot would index past the value tables or be
// taken as a card).
bool UsableHand(int count, const CCard* hand, const CCard* out) {
    if (count < 0 || count > MAX_PLAY_CARDS || out == nullptr) return false;
    if (count > 0 && hand == nullptr) return false;
    return RealCards(count, hand);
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

// The first `k` cards of value v in hand order, appended to out.
int TakeValue(int count, const CCard* hand, int v, int k, CCard* out, int taken) {
    for (int i = 0; i < count && k > 0; ++i) {
        if (hand[i].value == v) {
            out[taken++] = hand[i];
            --k;
        }
    }
    return taken;
}

// A run of `runLen` consecutive values from `start` with `width` cards each,
// completed with wild cards: every value not held, or of the wild value, costs
// `width` wild cards, a value held fewer than `width` times the difference. A
// run stopped by the ace with at least two values in it is filled below its
// start with wild cards. Writes the held cards of each value (the first ones)
// and then the wild cards to out; the number of cards, or -1 when the start
// does not make such a run.
int WildRun(int count, const CCard* hand, const int cnt[kValues], const WildPool& wilds, int w,
            int start, int width, int runLen, CCard* out) {
    if (start < CV_Min || start > CV_A || start == w || cnt[start] == 0) return -1;
    int cost = 0;
    int run = 0;
    int lastHeld = start;
    bool ok = false;
    for (int v = start; v <= CV_A; ++v) {
        const bool natural = v != w && cnt[v] > 0;
        cost += natural ? (cnt[v] >= width ? 0 : width - cnt[v]) : width;
        ++run;
        if (natural) lastHeld = v;
        if (cost > wilds.n) return -1;
        if (run == runLen) {
            ok = true;
            break;
        }
        if (v == CV_A) {
            // The run cannot climb past the ace: the rest goes below its
            // start, which takes at least two values already in the run.
            if (run >= 2) {
                cost += width * (runLen - run);
                ok = cost <= wilds.n;
            }
            break;
        }
    }
    if (!ok) return -1;
    int taken = 0;
    for (int v = start; v <= lastHeld; ++v) {
        if (v != w) taken = TakeValue(count, hand, v, width, out, taken);
    }
    for (int k = 0; k < cost; ++k) out[taken++] = hand[wilds.idx[k]];
    return taken;
}

// The values held at least `width` times, up to the ace, one entry per value
// in the order their first cards stand in the hand. In a hand in the card
// order the wild cards come last, so a natural group of the wild value joins
// a run only as its top, directly above the highest natural group.
int GroupList(int count, const CCard* hand, const int cnt[kValues], int width, int values[kValues]) {
    bool listed[kValues] = {};
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const int v = hand[i].value;
        if (v > CV_A || listed[v] || cnt[v] < width) continue;
        listed[v] = true;
        values[n++] = v;
    }
    return n;
}

// Offers each window of `runLen` consecutive values of the group list to
// `tryIt` (its lowest value), lowest run first, sliding up one group at a
// time; stops at the first window tryIt answers non-zero and answers that.
template <class Try>
int ForEachWindow(const int values[kValues], int groups, int runLen, Try&& tryIt) {
    int runStart = 0;
    for (int j = 0; j < groups; ++j) {
        if (j > 0 && values[j] != values[j - 1] + 1) runStart = j;
        if (j - runStart + 1 < runLen) continue;
        if (const int r = tryIt(values[j - runLen + 1])) return r;
    }
    return 0;
}

// Consecutive groups of `width` cards per value (straight 1, pair straight 2,
// plane 3), `runLen` values long, beating `value`. First the natural runs: for
// a straight every value of the run held (a wild card counting at its own
// value); for pairs and triples a window of the group list, so that wild
// cards held at their own value stay spare unless they top a natural run.
// Then runs completed with wild cards from each held start.
int SearchChain(int type, int width, int count, const CCard* hand, int runLen, CCard* out,
                int value, int w) {
    const int need = width * runLen;
    int cnt[kValues];
    CountValues(count, hand, CV_BigJoker, cnt);
    auto tryRun = [&](int start) {
        int taken = 0;
        for (int v = start; v < start + runLen; ++v) taken = TakeValue(count, hand, v, width, out, taken);
        return Qualifies(type, need, out, value, w) ? 1 : 0;
    };

    if (width == 1) {
        for (int start = CV_Min; start + runLen - 1 <= CV_A; ++start) {
            bool held = true;
            for (int v = start; v < start + runLen && held; ++v) held = cnt[v] >= 1;
            if (held && tryRun(start)) return 0;
        }
    } else {
        int values[kValues];
        const int groups = GroupList(count, hand, cnt, width, values);
        if (ForEachWindow(values, groups, runLen, tryRun)) return 0;
    }

    const WildPool wilds(count, hand, w);
    if (wilds.n == 0) return -1;
    for (int start = CV_Min; start <= CV_A; ++start) {
        const int taken = WildRun(count, hand, cnt, wilds, w, start, width, runLen, out);
        if (taken == need && Qualifies(type, need, out, value, w)) return 0;
    }
    return -1;
}

// The hand without the cards at the marked positions, in hand order.
int RestByWalk(int count, const CCard* hand, const bool taken[MAX_PLAY_CARDS], CCard* rest) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (!taken[i]) rest[n++] = hand[i];
    }
    return n;
}

// The same rest through a working copy: the taken cards marked, the copy put
// in the card order with the wild value (the marks go last) and cut.
int RestBySort(int count, const CCard* hand, const bool taken[MAX_PLAY_CARDS], int w, CCard* rest) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        rest[i] = hand[i];
        if (taken[i]) {
            rest[i].value = CV_MarkScratch;
        } else {
            ++n;
        }
    }
    if (count > 0) CGame_Base::SortCards(count, rest, w);
    return n;
}

// Marks which hand positions hold the cards of `group` (each position used once).
void MarkTaken(int count, const CCard* hand, const CCard* group, int n, bool taken[MAX_PLAY_CARDS]) {
    for (int i = 0; i < count; ++i) taken[i] = false;
    for (int g = 0; g < n; ++g) {
        for (int i = 0; i < count; ++i) {
            if (!taken[i] && hand[i].value == group[g].value && hand[i].color == group[g].color) {
                taken[i] = true;
                break;
            }
        }
    }
}

enum AttachResult { kAttached = 1, kNoAttachment = 0, kWouldNotStand = -1 };

// Round-robin singles: one card of each value in turn, so no value piles up
// in the wings (three equal wings would be a triple of their own).
int SpreadSingles(int count, const CCard* rest, int want, CCard* out) {
    bool used[MAX_PLAY_CARDS] = {};
    int taken = 0;
    for (int round = 0; round < 4 && taken < want; ++round) {
        int lastValue = -1;
        for (int i = 0; i < count && taken < want; ++i) {
            if (used[i] || rest[i].value == lastValue) continue;
            // The round-th card of its value: skip the ones taken in earlier rounds.
            used[i] = true;
            out[taken++] = rest[i];
            lastValue = rest[i].value;
        }
    }
    return taken == want ? 0 : -1;
}

// Every choice of `want` cards from the rest, as counts per value (cards of
// one value are alike to the rules; the first ones in hand order are taken),
// lowest values first, until one makes the whole play stand.
bool AnyAttachment(int type, CCard* out, int mainN, const CCard* rest, int restN, int want,
                   int value, int w) {
    // One entry per run of equal values (a caller's unsorted hand may give
    // more runs than there are values).
    int values[MAX_PLAY_CARDS];
    int avail[MAX_PLAY_CARDS];
    int first[MAX_PLAY_CARDS];
    int distinct = 0;
    for (int i = 0; i < restN; ++i) {
        if (distinct > 0 && values[distinct - 1] == rest[i].value) {
            ++avail[distinct - 1];
            continue;
        }
        values[distinct] = rest[i].value;
        avail[distinct] = 1;
        first[distinct] = i;
        ++distinct;
    }
    int take[MAX_PLAY_CARDS] = {};
    // Depth-first over the distinct values; `left` cards still to choose.
    auto fill = [&](auto&& self, int d, int left) -> bool {
        if (left == 0) {
            int n = mainN;
            for (int k = 0; k < d; ++k) {
                for (int j = 0; j < take[k]; ++j) out[n++] = rest[first[k] + j];
            }
            return Qualifies(type, mainN + want, out, value, w);
        }
        if (d == distinct) return false;
        int room = 0;
        for (int k = d; k < distinct; ++k) room += avail[k];
        if (room < left) return false;
        for (int c = avail[d] < left ? avail[d] : left; c >= 0; --c) {
            take[d] = c;
            if (self(self, d + 1, left - c)) return true;
        }
        take[d] = 0;
        return false;
    };
    return fill(fill, 0, want);
}

// The attachment of a triple, a four or a plane body (`main`, its `mainN`
// cards already in out): `want` cards from the rest, singles or pairs, by the
// single and pair finders with value 0. When the cards they choose would make
// a play the rules do not recognise as `type` or value above `value` (a
// single of the triple's own value or a wild single turn a triple into a
// bomb, both jokers are no wings, wings of a triple below a plane lower its
// value), a cleaned rest is tried: no card of the body's values, then also no
// wild card and at most one joker; for singles a spread choice; and last any
// other choice of cards from the rest (the rules may read wild cards in the
// wings so that another four or body is the play's group).
AttachResult Attach(int type, CCard* out, int mainN, const CCard* rest, int restN, int want,
                    bool pairs, int value, int w) {
    CCard* wings = out + mainN;
    const int total = mainN + want;
    const int r = pairs ? CGame_Base::Search_Double(restN, rest, want, wings, 0, w)
                        : CGame_Base::Search_Single(restN, rest, want, wings, 0);
    if (r != 0) return kNoAttachment;
    if (Qualifies(type, total, out, value, w)) return kAttached;

    bool bodyValue[kValues] = {};
    for (int i = 0; i < mainN; ++i) {
        if (out[i].value < kValues && out[i].value != w) bodyValue[out[i].value] = true;
    }
    bool small = false, big = false;
    for (int i = 0; i < restN; ++i) {
        small = small || rest[i].value == CV_SmallJoker;
        big = big || rest[i].value == CV_BigJoker;
    }
    // First without the body's values; then without wild cards either, and
    // with one joker at most.
    CCard clean[MAX_PLAY_CARDS];
    for (int strict = 0; strict < 2; ++strict) {
        int cleanN = 0;
        for (int i = 0; i < restN; ++i) {
            const int v = rest[i].value;
            if (bodyValue[v]) continue;
            if (strict && ((w > 0 && v == w) || (small && big && v == CV_BigJoker))) continue;
            clean[cleanN++] = rest[i];
        }
        if (cleanN < want) continue;
        const int c = pairs ? CGame_Base::Search_Double(cleanN, clean, want, wings, 0, w)
                            : CGame_Base::Search_Single(cleanN, clean, want, wings, 0);
        if (c == 0 && Qualifies(type, total, out, value, w)) return kAttached;
        if (!pairs && SpreadSingles(cleanN, clean, want, wings) == 0 &&
            Qualifies(type, total, out, value, w)) {
            return kAttached;
        }
    }
    if (!pairs && SpreadSingles(restN, rest, want, wings) == 0 && Qualifies(type, total, out, value, w)) {
        return kAttached;
    }
    if (AnyAttachment(type, out, mainN, rest, restN, want, value, w)) return kAttached;
    return kWouldNotStand;
}

// The attachment of the main group that stands first in out (`mainN` cards),
// from the hand without the group's cards: walked in hand order, or with
// `sortRest` through a working copy in the card order.
AttachResult AttachFromHand(int type, int count, const CCard* hand, CCard* out, int mainN, int want,
                            bool pairs, bool sortRest, int value, int w) {
    bool taken[MAX_PLAY_CARDS];
    MarkTaken(count, hand, out, mainN, taken);
    CCard rest[MAX_PLAY_CARDS];
    const int restN = sortRest ? RestBySort(count, hand, taken, w, rest) : RestByWalk(count, hand, taken, rest);
    if (restN < want) return kNoAttachment;
    return Attach(type, out, mainN, rest, restN, want, pairs, value, w);
}

// A finder walking its groups: take the group (1) once it has an attachment,
// give up (-1) when nothing is left to attach rather than break up another
// group, and go on to the next group (0) when the attachment would not make
// the play stand (a single of the triple's own value makes a bomb, say).
int GroupVerdict(AttachResult a) {
    return a == kAttached ? 1 : (a == kNoAttachment ? -1 : 0);
}

}  // namespace

int CGame_Base::Search_Cards_byType(int type, int count, CCard* hand, int need, CCard* out,
                                    int value, int wild) {
    if (!UsableHand(count, hand, out) || need < 1 || need > count) return CT_Invalid;
    if (type < CT_Single || type > CT_FourTD) return CT_Invalid;
    const int w = EffectiveWild(wild);
    if (w > 0 && type != CT_Single && type != CT_KingBomb && count > 0) SortCards(count, hand, w);
    return Search_Cards_byTypeAsHeld(type, count, hand, need, out, value, w);
}

int CGame_Base::Search_Cards_byTypeAsHeld(int type, int count, CCard* hand, int need, CCard* out,
                                          int value, int wild) {
    const int w = EffectiveWild(wild);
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


// ---- Pairs -----------------------------------------------------------------

int CGame_Base::Search_Double(int count, const CCard* hand, int need, CCard* out, int value, int wild) {
    if (!UsableHand(count, hand, out) || need < 2 || need > MAX_PLAY_CARDS || need % 2 != 0 ||
        need > count) {
        return -1;
    }
    const int w = EffectiveWild(wild);
    int cnt[kValues];
    CountValues(count, hand, CV_Two, cnt);  // jokers never pair
    WildPool wilds(count, hand, w);
    bool used[MAX_PLAY_CARDS] = {};
    int taken = 0;

    auto done = [&]() {
        return taken == need;
    };
    auto finish = [&]() {
        return (need == 2 && !Qualifies(CT_Double, 2, out, value, w)) ? -1 : 0;
    };
    auto takeOf = [&](int v, int k) {
        for (int i = 0; i < count && k > 0; ++i) {
            if (!used[i] && hand[i].value == v) {
                used[i] = true;
                out[taken++] = hand[i];
                --k;
            }
        }
    };
    auto takeWild = [&]() {
        const int i = wilds.idx[wilds.used++];
        used[i] = true;
        out[taken++] = hand[i];
    };
    auto beats = [&](int v) { return 2 * v + 1000 > value; };

    // Natural pairs.
    for (int v = 0; v <= CV_Two && !done(); ++v) {
        if (cnt[v] == 2 && v != w && beats(v)) takeOf(v, 2);
    }
    if (done()) return finish();
    // A lone card and a wild card. Four wild cards stay a bomb here.
    if (wilds.n >= 1 && wilds.n <= 3) {
        for (int v = 0; v <= CV_Two && !done() && wilds.Left() > 0; ++v) {
            if (cnt[v] == 1 && v != w && beats(v)) {
                takeOf(v, 1);
                takeWild();
            }
        }
        if (done()) return finish();
    }
    // Two cards of a triple.
    for (int v = 0; v <= CV_Two && !done(); ++v) {
        if (cnt[v] == 3 && v != w && beats(v)) takeOf(v, 2);
    }
    if (done()) return finish();
    // Two wild cards.
    if ((wilds.Left() == 2 || wilds.Left() == 3) && w > 0 && beats(w)) {
        takeWild();
        takeWild();
        if (done()) return finish();
    }
    // One pair from each four.
    for (int v = 0; v <= CV_Two && !done(); ++v) {
        if (cnt[v] == 4 && v != w && beats(v)) takeOf(v, 2);
    }
    if (done()) return finish();
    if (wilds.n == 4 && wilds.used == 0) {
        // Beside four wild cards a lone 2 is worth a wild card: the pair of
        // 2s is the highest pair there is. The four wild cards are the
        // strongest bomb, so one of them goes only where a pair of two wild
        // cards would beat as well.
        if (need == 2 && taken == 0 && cnt[CV_Two] == 1 && beats(CV_Two) && beats(w)) {
            takeOf(CV_Two, 1);
            takeWild();
            return finish();
        }
        if (beats(w) && need - taken >= 2) {
            takeWild();
            takeWild();
            if (done()) return finish();
        }
    }
    return -1;
}

// ---- Triples ---------------------------------------------------------------

namespace {

// Offers the triples of a hand to `tryIt` in the order of preference: a value
// held exactly three times, a pair and a wild card, a card and two wild cards,
// three wild cards (when exactly three are held), three of a four, three of
// four wild cards. `band` values the triple (3v + band must beat `value`).
// With `skipWildValue` the natural triple and four steps pass over the wild
// value. tryIt answers 1 to accept (the finder succeeds), 0 to go on, -1 to
// stop with a failure.
template <class Try>
int ForEachTriple(int count, const CCard* hand, int w, int band, bool skipWildValue, int value,
                  Try&& tryIt) {
    int cnt[kValues];
    CountValues(count, hand, CV_BigJoker, cnt);
    const WildPool wilds(count, hand, w);
    const int W = wilds.n;
    auto beats = [&](int v) { return 3 * v + band > value; };
    CCard t[3];
    auto offer = [&]() { return tryIt(t); };
    auto natural = [&](int v, int k) {
        int n = 0;
        for (int i = 0; i < count && n < k; ++i) {
            if (hand[i].value == v) t[n++] = hand[i];
        }
        return n;
    };

    for (int v = 0; v <= CV_BigJoker; ++v) {
        if (cnt[v] != 3 || (skipWildValue && w > 0 && v == w) || !beats(v)) continue;
        natural(v, 3);
        if (const int r = offer()) return r;
    }
    if (W > 0) {
        for (int v = 0; v <= CV_Two; ++v) {
            if (cnt[v] != 2 || v == w || !beats(v)) continue;
            natural(v, 2);
            t[2] = hand[wilds.idx[0]];
            if (const int r = offer()) return r;
        }
    }
    if (W > 1) {
        for (int v = 0; v <= CV_Two; ++v) {
            if (cnt[v] != 1 || v == w || !beats(v)) continue;
            natural(v, 1);
            t[1] = hand[wilds.idx[0]];
            t[2] = hand[wilds.idx[1]];
            if (const int r = offer()) return r;
        }
    }
    if (W == 3 && beats(w)) {
        for (int k = 0; k < 3; ++k) t[k] = hand[wilds.idx[k]];
        if (const int r = offer()) return r;
    }
    for (int v = 0; v <= CV_BigJoker; ++v) {
        if (cnt[v] != 4 || (skipWildValue && w > 0 && v == w) || !beats(v)) continue;
        natural(v, 3);
        if (const int r = offer()) return r;
    }
    if (W == 4 && beats(w)) {
        for (int k = 0; k < 3; ++k) t[k] = hand[wilds.idx[k]];
        if (const int r = offer()) return r;
    }
    return -1;
}

// A triple with its attachment: one single (type 4) or one pair (type 12),
// chosen from the rest of the hand after the triple.
int SearchTripleWith(int type, int count, const CCard* hand, CCard* out, int value, int w) {
    const bool pair = type == CT_Three2;
    const int band = pair ? 3500 : 3000;
    return ForEachTriple(count, hand, w, band, false, value, [&](const CCard* t) {
        for (int k = 0; k < 3; ++k) out[k] = t[k];
        return GroupVerdict(AttachFromHand(type, count, hand, out, 3, pair ? 2 : 1, pair, true, value, w));
    }) == 1 ? 0 : -1;
}

}  // namespace

int CGame_Base::Search_Three(int count, const CCard* hand, int need, CCard* out, int value, int wild) {
    if (!UsableHand(count, hand, out) || need != 3 || need > count) return -1;
    const int w = EffectiveWild(wild);
    return ForEachTriple(count, hand, w, 2000, true, value, [&](const CCard* t) {
        for (int k = 0; k < 3; ++k) out[k] = t[k];
        return Qualifies(CT_Three, 3, out, value, w) ? 1 : 0;
    }) == 1 ? 0 : -1;
}

int CGame_Base::Search_Three1(int count, const CCard* hand, int need, CCard* out, int value, int wild) {
    if (!UsableHand(count, hand, out) || need != 4 || need > count) return -1;
    return SearchTripleWith(CT_Three1, count, hand, out, value, EffectiveWild(wild));
}

int CGame_Base::Search_Three2(int count, const CCard* hand, int need, CCard* out, int value, int wild) {
    if (!UsableHand(count, hand, out) || need != 5 || need > count) return -1;
    return SearchTripleWith(CT_Three2, count, hand, out, value, EffectiveWild(wild));
}

// ---- Planes ----------------------------------------------------------------

int CGame_Base::Search_ThreeS(int count, const CCard* hand, int need, CCard* out, int value, int wild) {
    if (!UsableHand(count, hand, out) || need < 6 || need > 18 || need % 3 != 0 || need > count) {
        return -1;
    }
    return SearchChain(CT_ThreeS, 3, count, hand, need / 3, out, value, EffectiveWild(wild));
}

namespace {

// The sizes a plane with wings comes in: triples in the body and wing cards.
// A need of 20 is read as four triples with four pairs.
bool WingShape(int need, int* triples, int* wingCards, bool* pairWings) {
    switch (need) {
        case 8: *triples = 2; *wingCards = 2; *pairWings = false; return true;
        case 12: *triples = 3; *wingCards = 3; *pairWings = false; return true;
        case 16: *triples = 4; *wingCards = 4; *pairWings = false; return true;
        case 10: *triples = 2; *wingCards = 4; *pairWings = true; return true;
        case 15: *triples = 3; *wingCards = 6; *pairWings = true; return true;
        case 20: *triples = 4; *wingCards = 8; *pairWings = true; return true;
        default: return false;
    }
}

int SearchWinged(int type, int count, const CCard* hand, int need, CCard* out, int value, int w) {
    int triples = 0, wingCards = 0;
    bool pairWings = false;
    if (!WingShape(need, &triples, &wingCards, &pairWings)) return -1;
    const int body = 3 * triples;
    int cnt[kValues];
    CountValues(count, hand, CV_BigJoker, cnt);
    // Natural bodies, windows of the triples' list, lowest first. The first
    // one that beats keeps the finder: when the rest holds no wings for it,
    // nothing else is tried. Wings that would not stand rule out that body
    // only.
    int values[kValues];
    const int groups = GroupList(count, hand, cnt, 3, values);
    const int natural = ForEachWindow(values, groups, triples, [&](int start) {
        if (CGame_Base::CarculateCardsValue2(type, 3, start) <= value) return 0;
        int n = 0;
        for (int v = start; v < start + triples; ++v) n = TakeValue(count, hand, v, 3, out, n);
        return GroupVerdict(AttachFromHand(type, count, hand, out, body, wingCards, pairWings, false, value, w));
    });
    if (natural == 1) return 0;
    if (natural == -1) return -1;

    const WildPool wilds(count, hand, w);
    if (wilds.n == 0) return -1;
    const bool wingPairs = type == CT_ThreeTD;
    for (int start = CV_Min; start <= CV_A; ++start) {
        const int n = WildRun(count, hand, cnt, wilds, w, start, 3, triples, out);
        if (n != body) continue;
        if (AttachFromHand(type, count, hand, out, body, need - body, wingPairs, true, value, w) == kAttached) {
            return 0;
        }
    }
    return -1;
}

}  // namespace

int CGame_Base::Search_ThreeD(int count, const CCard* hand, int need, CCard* out, int value, int wild) {
    if (!UsableHand(count, hand, out) || need > count) return -1;
    return SearchWinged(CT_ThreeD, count, hand, need, out, value, EffectiveWild(wild));
}

int CGame_Base::Search_ThreeTD(int count, const CCard* hand, int need, CCard* out, int value, int wild) {
    if (!UsableHand(count, hand, out) || need > count) return -1;
    return SearchWinged(CT_ThreeTD, count, hand, need, out, value, EffectiveWild(wild));
}

// ---- Fours and bombs -------------------------------------------------------

namespace {

// Offers the fours of a hand to `tryIt`: four equal cards standing together
// (with `naturalSkipsWild` not of the wild value), then a value held three,
// two or one times completed with the first wild cards. `natural(v)` and
// `completed(v)` value a four of v. tryIt answers 1 accept, 0 go on, -1 stop.
template <class Natural, class Completed, class Try>
int ForEachFour(int count, const CCard* hand, int w, bool naturalSkipsWild, int value,
                Natural&& natural, Completed&& completed, Try&& tryIt) {
    int cnt[kValues];
    CountValues(count, hand, CV_Two, cnt);  // jokers never make a four
    const WildPool wilds(count, hand, w);
    CCard f[4];

    for (int i = 0; i + 3 < count; ++i) {
        const int v = hand[i].value;
        if (v > CV_Two || hand[i + 1].value != v || hand[i + 2].value != v || hand[i + 3].value != v) continue;
        if ((naturalSkipsWild && w > 0 && v == w) || natural(v) <= value) continue;
        for (int k = 0; k < 4; ++k) f[k] = hand[i + k];
        if (const int r = tryIt(f)) return r;
        i += 3;
    }
    if (wilds.n == 0) return -1;
    for (int k = 3; k >= 1 && k + wilds.n >= 4; --k) {
        bool tried[kValues] = {};
        for (int i = 0; i + 1 < count; ++i) {
            const int v = hand[i].value;
            if (v > CV_Two || v == w || tried[v] || cnt[v] != k || completed(v) <= value) continue;
            tried[v] = true;
            int n = 0;
            for (int j = 0; j < count && n < k; ++j) {
                if (hand[j].value == v) f[n++] = hand[j];
            }
            for (int j = 0; n < 4; ++j) f[n++] = hand[wilds.idx[j]];
            if (const int r = tryIt(f)) return r;
        }
    }
    return -1;
}

int SearchFourWith(int type, int count, const CCard* hand, CCard* out, int value, int w) {
    const bool pairs = type == CT_FourTD;
    const int band = pairs ? 8500 : 8000;
    auto val = [&](int v) { return 4 * v + band; };
    return ForEachFour(count, hand, w, false, value, val, val, [&](const CCard* f) {
        for (int k = 0; k < 4; ++k) out[k] = f[k];
        return GroupVerdict(AttachFromHand(type, count, hand, out, 4, pairs ? 4 : 2, pairs, false, value, w));
    }) == 1 ? 0 : -1;
}

}  // namespace

int CGame_Base::Search_FourD(int count, const CCard* hand, int need, CCard* out, int value, int wild) {
    if (!UsableHand(count, hand, out) || need != 6 || need > count) return -1;
    return SearchFourWith(CT_FourD, count, hand, out, value, EffectiveWild(wild));
}

int CGame_Base::Search_FourTD(int count, const CCard* hand, int need, CCard* out, int value, int wild) {
    if (!UsableHand(count, hand, out) || need != 8 || need > count) return -1;
    return SearchFourWith(CT_FourTD, count, hand, out, value, EffectiveWild(wild));
}

int CGame_Base::Search_Bomb(int count, const CCard* hand, int need, CCard* out, int value, int wild) {
    if (!UsableHand(count, hand, out) || need != 4 || need > count) return -1;
    const int w = EffectiveWild(wild);
    auto accept = [&](const CCard* f) {
        for (int k = 0; k < 4; ++k) out[k] = f[k];
        return Qualifies(CT_Bomb, 4, out, value, w) ? 1 : 0;
    };
    // A four of the wild value is four wild cards: the strongest bomb, kept
    // for the last step.
    const int r = ForEachFour(
        count, hand, w, true, value, [](int v) { return 4 * v + 9200; },
        [](int v) { return 4 * v + 9000; }, accept);
    if (r == 1) return 0;
    const WildPool wilds(count, hand, w);
    if (wilds.n == 4 && 4 * w + 9500 > value) {
        CCard f[4];
        for (int k = 0; k < 4; ++k) f[k] = hand[wilds.idx[k]];
        if (accept(f) == 1) return 0;
    }
    return -1;
}

int CGame_Base::Search_KingBomb(int count, const CCard* hand, int need, CCard* out, int /*value*/) {
    if (!UsableHand(count, hand, out) || need != 2 || need > count) return -1;
    int taken = 0;
    CCard pick[2];
    for (int i = 0; i < count && taken < 2; ++i) {
        if (hand[i].value == CV_SmallJoker || hand[i].value == CV_BigJoker) pick[taken++] = hand[i];
    }
    // The rocket beats every play: only its make-up is checked.
    if (taken != 2 || !Qualifies(CT_KingBomb, 2, pick, -1, 0)) return -1;
    out[0] = pick[0];
    out[1] = pick[1];
    return 0;
}

int CGame_Base::Search_MaxBomb(int count, const CCard* hand, int need, CCard* out, int value, int wild) {
    if (!UsableHand(count, hand, out) || need != 4 || need > count) return -1;
    CCard best[4];
    int found = -1;
    // Each next search only has to beat the bomb found last.
    while (Search_Bomb(count, hand, 4, best, value, wild) == 0) {
        for (int k = 0; k < 4; ++k) out[k] = best[k];
        found = 0;
        const int v = CarculateCardsValue(CT_Bomb, 4, best, EffectiveWild(wild));
        if (v <= value) break;  // cannot happen; keeps the loop finite whatever
        value = v;
    }
    return found;
}
