// The follows' shared lookups and the row search over a hand's combination
// tables.
#include "ai/ai_follow.h"

#include <algorithm>

namespace ai_follow {

namespace {

// Effective wild value of the round. The code below treats 0 as a round without a wild card.
int Wild(const CGame& g) { return EffectiveWild(g.m_current_laiziValue); }

}  // namespace

// Seats run modulo 3 from the landlord: with the landlord in seat 2, next is seat 0 and pre is
// seat 1. A landlord outside 0 to 2 leaves the default Roles, so callers must expect the hands to
// be unset.
Roles RolesOf(CGame& g) {
    Roles r;
    const int lord = g.m_nCurrentLord;
    if (lord < 0 || lord > 2) return r;
    r.lordSeat = lord;
    r.nextSeat = (lord + 1) % 3;
    r.preSeat = (lord + 2) % 3;
    r.lord = g.GetUserClassForFlags(r.lordSeat);
    r.next = g.GetUserClassForFlags(r.nextSeat);
    r.pre = g.GetUserClassForFlags(r.preSeat);
    return r;
}

// Reads the hand with its own m_laiziValue, not the game's. The value pointer is written on each
// call and must not be null; it gets 0 when the cards are not one play.
int WholeHand(const PlayingCards& h, int forced, int* value) {
    const int type = ai::WholeHandType(&h, h.m_laiziValue, forced);
    *value = type == CT_Invalid ? 0 : ai::WholeHandValue(&h, type, h.m_laiziValue);
    return type;
}

// Returns 0 unless the hand is a single play of the table's type and card count. The result is not
// compared with the table's value; that is left to the caller.
int FinishingValue(CGame& g, const PlayingCards& h) {
    if (h.m_PlayNum != 1 || h.m_nCardsCount != g.m_currentPlayCardsCount) return 0;
    int value = 0;
    if (WholeHand(h, 0, &value) != g.m_currentPlayCardsType) return 0;
    return value;
}

bool HoldsBombOrRocket(const PlayingCards& h) { return h.tts_Bomb_num > 0 || h.tts_KingBomb == 1; }

// An index outside the bomb table yields 0 instead of reading past it.
int BombValue(const PlayingCards& h, int i, int wild) {
    if (i < 0 || i >= Entries(h.tts_Bomb_num, PlayingCards::kMaxBombs)) return 0;
    return CGame_Base::CarculateBombCardsValue(h.tts_Bomb[i][0], h.tts_Bomb[i][1], wild);
}

// Wild cards are passed over, so an empty hand or one of wild cards alone gives 0. With wild 0
// each card counts.
int HighestNaturalValue(const PlayingCards& h, int wild) {
    int best = 0;
    for (int i = 0; i < h.m_nCardsCount && i < MAX_PLAY_CARDS; ++i) {
        const int v = h.CardAt(i).value;
        if (v != wild || wild == 0) best = std::max(best, v);
    }
    return best;
}

// The type and card count come from the table, but the value to beat is the caller's. The found
// pointer may be null and is written only on success.
bool CanBeat(CGame& g, const PlayingCards& h, int value, int* found) {
    const int type = g.m_currentPlayCardsType;
    const int need = g.m_currentPlayCardsCount;
    // Keeps the count within the play buffer below.
    if (need < 1 || need > MAX_PLAY_CARDS) return false;
    CCard play[MAX_PLAY_CARDS];
    if (!ai::HoldsPlayAbove(&h, type, need, value, Wild(g), play)) return false;
    if (found != nullptr) *found = ai::PlayValue(type, need, play, Wild(g));
    return true;
}

// Final check on a play: it must read as the given type and be worth strictly more than the table,
// so an equal value fails. The table's own type and count are not compared here; a caller that
// needs them to match has to see to it.
bool FitsTable(CGame& g, int type, int count, const CCard* cards) {
    if (type == CT_Invalid || count < 1 || count > MAX_PLAY_CARDS || cards == nullptr) return false;
    CCard play[MAX_PLAY_CARDS];
    for (int i = 0; i < count; ++i) play[i] = cards[i];
    if (g.CheckCards(count, play, -1) != type) return false;
    // CheckCards received a writable buffer, so the cards are copied afresh and the value is
    // computed from the play as given.
    for (int i = 0; i < count; ++i) play[i] = cards[i];
    return CGame_Base::CarculateCardsValue(type, count, play, Wild(g)) > g.m_currentPlayCardsValue;
}

// On refusal the cards already written to out stay there, so callers must go by the returned type
// and not by the buffer.
int IfFits(CGame& g, int type, const int* count, const CCard* out) {
    return FitsTable(g, type, *count, out) ? type : CT_Invalid;
}

// Plays the entire hand, but only as the table's type and with its exact card count; the value is
// then checked by IfFits.
int GoingOut(CGame& g, PlayingCards& h, int forced, int tableType, int* count, CCard* out) {
    const int r = h.Get_Current_All_Cards(count, out, forced);
    if (r != tableType || *count != g.m_currentPlayCardsCount) return CT_Invalid;
    return IfFits(g, r, count, out);
}

// Walks the bombs in table order and takes the first one above the caller's value that also beats
// the table. A bomb that fails either check does not end the search.
int FirstBombAbove(CGame& g, PlayingCards& h, int value, int* count, CCard* out) {
    for (int i = 0; i < Entries(h.tts_Bomb_num, PlayingCards::kMaxBombs); ++i) {
        if (BombValue(h, i, Wild(g)) <= value) continue;
        if (h.Get_Bomb_Cards(count, out, i) == CT_Bomb && FitsTable(g, CT_Bomb, *count, out)) return CT_Bomb;
    }
    return CT_Invalid;
}

int Rocket(CGame& g, PlayingCards& h, int* count, CCard* out) {
    if (h.Get_KingBomb_Cards(count, out, 0) != CT_KingBomb) return CT_Invalid;
    return IfFits(g, CT_KingBomb, count, out);
}

// ---- The row search -----------------------------------------------------------

Search::Search(CGame& g, PlayingCards& hand, int t, int* count, CCard* out)
    : g_(g), h_(hand), table_(g.m_currentPlayCardsValue), t_(t), wild_(Wild(g)), count_(count), out_(out) {}

// Compares a candidate value with the caller's threshold t_ or with the table's value. Both sides
// must be on the scale of the play type being searched.
bool Search::Passes(int v, Cmp c) const {
    switch (c) {
        case kAny: return true;
        case kAboveT: return v > t_;
        case kAboveTable: return v > table_;
        // Strict when the threshold is the table's own value, inclusive otherwise. With the table
        // at 8, t_ 8 lets 9 through but not 8, while t_ 10 lets 10 through.
        case kReach: return t_ == table_ ? v > table_ : v >= t_;
        case kAtLeastT: return v >= t_;
    }
    return false;
}

// Common step of the row searches: filter by value, let the getter fill count_ and out_, then
// check the result against the table. Even kAny only skips the filter; the play must still beat
// the table. The meaning of arg, row index or card value, depends on the getter.
int Search::Try(int value, Cmp c, Getter get, int arg) {
    if (!Passes(value, c)) return CT_Invalid;
    const int type = (h_.*get)(count_, out_, arg);
    if (type == CT_Invalid) return CT_Invalid;
    return IfFits(g_, type, count_, out_);
}

int Search::Singles(Cmp c) {
    for (int i = 0; i < Entries(h_.tts_One_num, PlayingCards::kMaxSingles); ++i) {
        // This getter takes the index of the entry, unlike Get_One_Cards, which takes a card
        // value.
        const int r = Try(h_.tts_One[i], c, &PlayingCards::Get_Single_Cards, i);
        if (r != CT_Invalid) return r;
    }
    return CT_Invalid;
}

// Order matters here: each step is tried only when the earlier ones gave no play.
int Search::TwosAndJokers() {
    auto one = [this](int value, Cmp c) { return Try(value, c, &PlayingCards::Get_One_Cards, value); };
    const int twos = h_.tts_Card2_num;
    int r = CT_Invalid;
    // An odd 2 goes first because it leaves the others paired: one out of three leaves a pair.
    if (twos % 2 == 1 && (r = one(CV_Two, kAboveT)) != CT_Invalid) return r;
    if (h_.tts_KingBomb == 1) {
        if (twos > 0 && (r = one(CV_Two, kAboveT)) != CT_Invalid) return r;
        // With both jokers in hand the big one is tried without regard to t_, though Try still
        // requires it to beat the table.
        if ((r = one(CV_BigJoker, kAny)) != CT_Invalid) return r;
    }
    if ((r = one(CV_SmallJoker, kAboveT)) != CT_Invalid) return r;
    if ((r = one(CV_BigJoker, kAboveT)) != CT_Invalid) return r;
    // Reached with an even number of 2s, where taking one breaks a pair, so the jokers come before
    // it.
    if (twos > 0) return one(CV_Two, kAboveT);
    return CT_Invalid;
}

// Breaks a pair for one card. The card value serves both as the value compared and as the getter's
// argument.
int Search::OneOfEachPair(Cmp c) {
    for (int i = 0; i < Entries(h_.tts_Two_num, PlayingCards::kMaxPairs); ++i) {
        const int v = h_.tts_Two[i][0];
        const int r = Try(v, c, &PlayingCards::Get_One_Cards, v);
        if (r != CT_Invalid) return r;
    }
    return CT_Invalid;
}

// The highest entry at position 2 or above that is no wild card (the top
// entry when there is none, and always without a wild value); 0 for a row
// that is no straight.
int Search::TopNatural(int straight) const {
    const int n = h_.GetCountsingles_Count(straight);
    if (n < 1) return 0;
    const signed char* row = h_.tts_SingleShun[straight];
    if (wild_ > 0) {
        // For a row 5, 6, 7, wild, wild the scan passes the two wild entries and returns 7.
        // Positions 0 and 1 are not looked at.
        for (int p = n - 1; p >= 2; --p) {
            if (row[p] != wild_) return row[p];
        }
    }
    return row[n - 1];
}

int Search::TopsOfLongStraights(Cmp c) {
    for (int i = 0; i < Entries(h_.tts_SingleShun_num, PlayingCards::kMaxStraights); ++i) {
        // Six cards is the shortest straight that can give one up and keep five, the least a
        // straight needs.
        if (h_.GetCountsingles_Count(i) < 6) continue;
        const int v = TopNatural(i);
        const int r = Try(v, c, &PlayingCards::Get_One_Cards, v);
        if (r != CT_Invalid) return r;
    }
    return CT_Invalid;
}

int Search::OneOfEachTriple(Cmp c) {
    for (int i = 0; i < Entries(h_.tts_Three_num, PlayingCards::kMaxThrees); ++i) {
        const int v = h_.tts_Three[i][0];
        const int r = Try(v, c, &PlayingCards::Get_One_Cards, v);
        if (r != CT_Invalid) return r;
    }
    return CT_Invalid;
}

int Search::Pairs(Cmp c) {
    for (int i = 0; i < Entries(h_.tts_Two_num, PlayingCards::kMaxPairs); ++i) {
        // The pair's play value, not the bare card value, is what t_ and the table are compared
        // with.
        const int v = CGame_Base::CarculateCardsValue2(CT_Double, 2, h_.tts_Two[i][0]);
        const int r = Try(v, c, &PlayingCards::Get_Double_Cards, i);
        if (r != CT_Invalid) return r;
    }
    return CT_Invalid;
}

int Search::PairOfTwos() {
    return Try(CGame_Base::CarculateCardsValue2(CT_Double, 2, CV_Two), kAboveT, &PlayingCards::Get_Double_Cards_for_value, CV_Two);
}

int Search::PairStraightLows(Cmp c, int minCards) {
    for (int i = 0; i < Entries(h_.tts_DoubleShun_num, PlayingCards::kMaxPairStraights); ++i) {
        const int n = h_.GetCountsDoubleS_Count(i);
        // At least two entries are needed, since the code below reads the entry under the kept
        // one.
        if (n < 2 || n < minCards) continue;
        const signed char* row = h_.tts_DoubleShun[i];
        // Without a wild value the top entry, as a natural pair. In a wild
        // round the lowest entry at position 1 or above that is no wild card
        // (the top entry when there is none); it is a natural pair when the
        // entry below it has its value, else one card with a wild card.
        int kept = n - 1;
        bool natural = true;
        if (wild_ > 0) {
            // The loop has no early exit, so the last hit, the lowest position, wins. In a row
            // wild, 5, 6, 6 kept ends at 1; the entry below differs, so the pair of 5s is built
            // with a wild card.
            for (int p = n - 1; p >= 1; --p) {
                if (row[p] != wild_) kept = p;
            }
            natural = row[kept - 1] == row[kept];
        }
        const int v = row[kept];
        const Getter get = natural ? &PlayingCards::Get_Double_Cards_for_value : &PlayingCards::Get_Double_Cards_Bylaizi;
        const int r = Try(CGame_Base::CarculateCardsValue2(CT_Double, 2, v), c, get, v);
        if (r != CT_Invalid) return r;
    }
    return CT_Invalid;
}

// Pairs the top of a long straight with a loose single of the same value: a straight 3 to 8 and a
// single 8 give a pair of 8s and leave 3 to 7.
int Search::PairsFromLongStraights(Cmp c) {
    for (int i = 0; i < Entries(h_.tts_SingleShun_num, PlayingCards::kMaxStraights); ++i) {
        if (h_.GetCountsingles_Count(i) < 6) continue;
        const int v = TopNatural(i);
        const int value = CGame_Base::CarculateCardsValue2(CT_Double, 2, v);
        // A straight whose top cannot make a pair high enough ends the row.
        if (!Passes(value, c)) return CT_Invalid;
        bool single = false;
        for (int s = 0; s < Entries(h_.tts_One_num, PlayingCards::kMaxSingles); ++s) {
            if (h_.tts_One[s] == v) single = true;
        }
        if (!single) continue;
        // The value has already passed the caller's comparison above, hence kAny.
        const int r = Try(value, kAny, &PlayingCards::Get_Double_Cards_for_value, v);
        if (r != CT_Invalid) return r;
    }
    return CT_Invalid;
}

int Search::PairsFromTriples(Cmp c) {
    for (int i = 0; i < Entries(h_.tts_Three_num, PlayingCards::kMaxThrees); ++i) {
        const int v = h_.tts_Three[i][0];
        // Only in a wild round does the entry's second field matter: from 2 upwards the pair is
        // taken through the wild card getter.
        const bool withWild = wild_ > 0 && h_.tts_Three[i][1] >= 2;
        const Getter get = withWild ? &PlayingCards::Get_Double_Cards_Bylaizi : &PlayingCards::Get_Double_Cards_for_value;
        const int r = Try(CGame_Base::CarculateCardsValue2(CT_Double, 2, v), c, get, v);
        if (r != CT_Invalid) return r;
    }
    return CT_Invalid;
}

int Search::PairsOfPlaneTops(Cmp c) {
    for (int i = 0; i < Entries(h_.tts_ThreeShun_num, PlayingCards::kMaxPlanes); ++i) {
        // Field 1 is the plane's highest value, so the triples below it stay whole.
        const int v = h_.tts_ThreeShun[i][1];
        const int r = Try(CGame_Base::CarculateCardsValue2(CT_Double, 2, v), c, &PlayingCards::Get_Double_Cards_for_value, v);
        if (r != CT_Invalid) return r;
    }
    return CT_Invalid;
}

namespace {

// These getters expect a row index and those of TripleByValue a card value; swapping them would
// fetch the wrong triple. Any other kind falls back to the plain triple.
Search::Getter TripleByIndex(int kind) {
    if (kind == CT_Three1) return &PlayingCards::Get_Three1_Cards;
    if (kind == CT_Three2) return &PlayingCards::Get_Three2_Cards;
    return &PlayingCards::Get_Three_Cards;
}

Search::Getter TripleByValue(int kind) {
    if (kind == CT_Three1) return &PlayingCards::Get_Three1_Cards_for_value;
    if (kind == CT_Three2) return &PlayingCards::Get_Three2_Cards_for_value;
    return &PlayingCards::Get_Three_Cards_for_value;
}

}  // namespace

int Search::Triples(int kind, Cmp c) {
    for (int i = 0; i < Entries(h_.tts_Three_num, PlayingCards::kMaxThrees); ++i) {
        // The value is worked out from the triple alone, whatever the wing. When the getter finds
        // no play, the next triple is tried.
        const int r = Try(CGame_Base::CarculateCardsValue2(kind, 3, h_.tts_Three[i][0]), c, TripleByIndex(kind), i);
        if (r != CT_Invalid) return r;
    }
    return CT_Invalid;
}

int Search::TriplesFromPlanes(int kind, Cmp c) {
    for (int i = 0; i < Entries(h_.tts_ThreeShun_num, PlayingCards::kMaxPlanes); ++i) {
        // Only the two ends are tried, the low one first. For a plane 5 to 7 that means 5 and 7
        // but not 6, so the triples left behind remain consecutive.
        for (const int v : {h_.tts_ThreeShun[i][0], h_.tts_ThreeShun[i][1]}) {
            const int r = Try(CGame_Base::CarculateCardsValue2(kind, 3, v), c, TripleByValue(kind), v);
            if (r != CT_Invalid) return r;
        }
    }
    return CT_Invalid;
}

// Only runs of exactly the table's length are considered; a longer one is not cut down to size.
int Search::Runs(int type, Cmp c) {
    const int need = g_.m_currentPlayCardsCount;
    switch (type) {
        case CT_SingleS:
            for (int i = 0; i < Entries(h_.tts_SingleShun_num, PlayingCards::kMaxStraights); ++i) {
                if (h_.GetCountsingles_Count(i) != need) continue;
                const int r = Try(h_.GetCountsingles_Value(i), c, &PlayingCards::Get_SingleS_Cards, i);
                if (r != CT_Invalid) return r;
            }
            return CT_Invalid;
        case CT_DoubleS:
            for (int i = 0; i < Entries(h_.tts_DoubleShun_num, PlayingCards::kMaxPairStraights); ++i) {
                if (h_.GetCountsDoubleS_Count(i) != need) continue;
                const int r = Try(h_.GetCountsDoubleS_Value(i), c, &PlayingCards::Get_DoubleS_Cards, i);
                if (r != CT_Invalid) return r;
            }
            return CT_Invalid;
        case CT_ThreeS:
        case CT_ThreeD:
        case CT_ThreeTD: {
            // Cards per value of the plane: the triple and its wing.
            const int perValue = type == CT_ThreeS ? 3 : (type == CT_ThreeD ? 4 : 5);
            const Getter get = type == CT_ThreeS   ? &PlayingCards::Get_ThreeS_Cards
                               : type == CT_ThreeD ? &PlayingCards::Get_ThreeD1_Cards
                                                   : &PlayingCards::Get_ThreeD2_Cards;
            for (int i = 0; i < Entries(h_.tts_ThreeShun_num, PlayingCards::kMaxPlanes); ++i) {
                // The row's count covers the triples only, so it is scaled to include the wings: a
                // body of 6 cards is 2 values, which makes 8 cards with single wings and 10 with
                // pairs.
                if (h_.GetCountsThreeS_num_Count(i) / 3 * perValue != need) continue;
                const int r = Try(h_.GetCountsThreeS_num_Value(i, type), c, get, i);
                if (r != CT_Invalid) return r;
            }
            return CT_Invalid;
        }
        default:
            return CT_Invalid;
    }
}

// Uses up a bomb as the body of a four with wings, valued by the bomb's card value. Any type other
// than CT_FourD gets the CT_FourTD getter.
int Search::Fours(int type, Cmp c) {
    const Getter get = type == CT_FourD ? &PlayingCards::Get_FourD_Cards : &PlayingCards::Get_FourTD_Cards;
    for (int i = 0; i < Entries(h_.tts_Bomb_num, PlayingCards::kMaxBombs); ++i) {
        const int r = Try(CGame_Base::CarculateCardsValue2(type, 4, h_.tts_Bomb[i][0]), c, get, i);
        if (r != CT_Invalid) return r;
    }
    return CT_Invalid;
}

}  // namespace ai_follow
