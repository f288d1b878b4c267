// The card rules of the game: the card model, the play type codes, the one card
// order everything relies on, play recognition, play values and wild-card
// readings. Stateless and allocation-free: every rule works on a caller-owned
// array of cards with a separate count, and these run in the computer players'
// inner loops.
//
// Conventions shared by every rule below:
//  - 0 means yes / found / done, -1 means no / not found / refused; recognition
//    answers a CardsType code or CT_Invalid.
//  - A card list holds at most MAX_PLAY_CARDS cards (a hand). Counts outside
//    1..MAX_PLAY_CARDS are refused without touching the cards; the sort, copy
//    and clear helpers also serve the whole deck and accept up to
//    MAX_DECK_CARDS.
//  - The wild value is 0 (no wild card this round) or a value from 3 to 14.
//    Recognition, values and readings treat any other wild value as 0.
#pragma once

#include <cstdint>

// ---- Card model ------------------------------------------------------------

// One card. Plain data, two 32-bit ints in this order (stored and copied as a
// block by callers).
struct CCard {
    int32_t color;
    int32_t value;
};
static_assert(sizeof(CCard) == 8, "CCard must stay two packed 32-bit ints");

// Colours. CC_Wild appears only in readings: a wild card written as the value
// it stands for.
enum CardColor : int32_t {
    CC_Spade = 0,
    CC_Heart = 1,
    CC_Club = 2,
    CC_Diamond = 3,
    CC_Joker = 4,
    CC_Wild = 5,
};

// Card values: 3..10 as printed, then these.
enum CardValue : int32_t {
    CV_Empty = 0,         // an emptied slot (colour 0, value 0)
    CV_Min = 3,
    CV_J = 11,
    CV_Q = 12,
    CV_K = 13,
    CV_A = 14,
    CV_Two = 15,
    CV_SmallJoker = 16,
    CV_BigJoker = 17,
    CV_MarkScratch = 101,  // used-card marker of the finders' and analysis' scratch lists
    CV_MarkUsed = 1001,    // used-card marker of a working copy of a hand or the deck
};

// A wild value as the rules take it: a card value 3..14, anything else means
// no wild card (0). Narrowed before it reaches a rule's signed char argument,
// so that a stray value cannot wrap round into a card value.
constexpr int EffectiveWild(int w) { return (w >= CV_Min && w <= CV_A) ? w : 0; }

// A value a deck holds (3..17). Markers, emptied slots and stray values are no
// card: a rule that indexed its value tables with one would run past them.
constexpr bool IsCardValue(int v) { return v >= CV_Min && v <= CV_BigJoker; }
// Every one of the n cards holds a card value.
inline bool RealCards(int n, const CCard* cards) {
    for (int i = 0; i < n; ++i) {
        if (!IsCardValue(cards[i].value)) return false;
    }
    return true;
}

enum CardLimits : int {
    MAX_PLAY_CARDS = 20,   // a hand, and therefore any play, holds at most 20 cards
    MAX_DECK_CARDS = 54,
};

// Play type codes. These numbers are part of every interface (session,
// computer players, screens), so they are kept as plain ints.
enum CardsType : int {
    CT_Invalid = -1,
    CT_Single = 1,
    CT_Double = 2,
    CT_Three = 3,
    CT_Three1 = 4,     // triple with a single
    CT_SingleS = 5,    // straight
    CT_DoubleS = 6,    // pair straight
    CT_ThreeS = 7,     // plane
    CT_ThreeD = 8,     // plane with single wings
    CT_FourD = 9,      // four with two singles
    CT_Bomb = 10,
    CT_KingBomb = 11,  // rocket
    CT_Three2 = 12,    // triple with a pair
    CT_ThreeTD = 13,   // plane with pair wings
    CT_FourTD = 14,    // four with two pairs
};

// ---- The rules -------------------------------------------------------------

// No fields, no virtuals: CGame and PlayingCards derive from it to call the
// rules as their own. Every rule is static, so it can also be called as
// CGame_Base::Rule(...) without an object.
class CGame_Base {
public:
    CGame_Base() {}

    // ---- Card order and array helpers --------------------------------------

    // 0 when both colour and value are equal, else -1.
    static int QUICK_CMPDATA(CCard a, CCard b);
    // Zeroes both fields of the first n cards; 0 (nothing for n <= 0), -1 for
    // n above MAX_DECK_CARDS or no array.
    static int ZERO_CARDS(CCard* cards, int n);
    // Copies n cards in order (overlap-safe); -1 and nothing copied for n < 1,
    // n above MAX_DECK_CARDS or a missing array.
    static int Card_nCopy(int n, CCard* dest, const CCard* src);
    // Sorts n ints from the largest to the smallest in place; 0.
    static int SortBtoSIntArray(int* values, int n);
    // The card order (an exchange sort, not stable, and the exact exchanges
    // matter): natural cards ascending, then the cards of value w, then marked
    // cards (value above 17). -1 and untouched for n < 1, n above
    // MAX_DECK_CARDS or no array.
    static int SortCards(int n, CCard* cards, int w);

    // ---- Recognition -------------------------------------------------------

    // The CardsType of the n cards, or CT_Invalid. Sorts the cards in place
    // with w first. Single, rocket and bomb always win; with a wild value and a
    // forced type above 0 only that type is tried besides them.
    static int CheckCardsType(int n, CCard* cards, signed char w, signed char forced);

    // One recogniser per type: 0 when the cards form the type, else -1. All
    // but the single and the rocket expect the cards in the card order with w.
    static int IsCheckType_Single(int n, const CCard* cards);
    static int IsCheckType_KingBomb(int n, const CCard* cards);
    static int IsCheckType_Double(int n, const CCard* cards, int w);
    static int IsCheckType_Three(int n, const CCard* cards, int w);
    static int IsCheckType_Three1(int n, const CCard* cards, int w);
    static int IsCheckType_Three2(int n, const CCard* cards, int w);
    static int IsCheckType_SingeS(int n, const CCard* cards, int w);
    static int IsCheckType_DoubleS(int n, const CCard* cards, int w);
    static int IsCheckType_ThreeS(int n, const CCard* cards, int w);
    static int IsCheckType_ThreeD(int n, const CCard* cards, int w);
    static int IsCheckType_ThreeTD(int n, const CCard* cards, int w);
    static int IsCheckType_FourD(int n, const CCard* cards, int w);
    static int IsCheckType_FourTD(int n, const CCard* cards, int w);
    static int IsCheckType_Bomb(int n, const CCard* cards, int w);

    // The lowest value held exactly three times among the cards, or -1.
    static int GetThreeCardsValue(int n, const CCard* cards);

    // ---- Play values -------------------------------------------------------

    // The value by which two plays of one type and size compare. With w above
    // 0 (and a type other than single and rocket) the play is valued on its
    // reading, which sorts the caller's cards in place with w. 0 for an
    // unknown type or a list that is no set of real cards.
    static int CarculateCardsValue(int type, int n, CCard* cards, int w);
    // The value of a play from its defining group: count x value plus the
    // band of the type (bomb and rocket as their own rows, straights 0).
    static int CarculateBombCardsValue(int value, int wildFlag, int w);
    static int CarculateCardsValue2(int type, int count, int value);
    // Run scan on n cards sorted ascending: k x the value of the first group
    // of k equal cards, 0 when there is none. w is unused (callers pass 0).
    static int caltulateTheSameValue(int n, const CCard* cards, int k, int w);

    // ---- Wild-card readings ------------------------------------------------

    // Sorts the cards with w; 0 with the reading of the play as `type` in out
    // when the cards hold a wild card and form that type, else -1.
    static int CheckCardsType2(int n, CCard* cards, signed char w, signed char type, CCard* out);
    // Sorts the caller's cards with w and writes exactly n cards of the
    // reading of `type` to output: natural cards unchanged, a wild card that
    // stands for another value as colour CC_Wild with that value. -1 and
    // nothing written when w is not a wild value, the cards hold no wild card,
    // or the type has no reading (single, rocket, unknown). The output may be
    // the input array.
    static int ChangeLaiCards_byType(int type, int n, CCard* cards, CCard* output, int w);

    // The reading of one type, for cards already in the card order with w and
    // already recognised as that type. Always writes exactly n cards; 0, or -1
    // for a count outside 1..MAX_PLAY_CARDS or a missing array.
    static int ChangeLaizhiCards_Double(int n, const CCard* cards, CCard* output, int w);
    static int ChangeLaizhiCards_Three(int n, const CCard* cards, CCard* output, int w);
    static int ChangeLaizhiCards_Three1(int n, const CCard* cards, CCard* output, int w);
    static int ChangeLaizhiCards_Three2(int n, const CCard* cards, CCard* output, int w);
    static int ChangeLaizhiCards_Singles(int n, const CCard* cards, CCard* output, int w);
    static int ChangeLaizhiCards_DoubleS(int n, const CCard* cards, CCard* output, int w);
    static int ChangeLaizhiCards_ThreeS(int n, const CCard* cards, CCard* output, int w);
    static int ChangeLaizhiCards_ThreeD(int n, const CCard* cards, CCard* output, int w);
    static int ChangeLaizhiCards_ThreeTD(int n, const CCard* cards, CCard* output, int w);
    static int ChangeLaizhiCards_FourD(int n, const CCard* cards, CCard* output, int w);
    static int ChangeLaizhiCards_FourTD(int n, const CCard* cards, CCard* output, int w);
    static int ChangeLaizhiCards_Bomb(int n, const CCard* cards, CCard* output, int w);

private:
    // ---- Shared by recognition and readings --------------------------------

    // The run of a plane with single (or pair) wings held with wild cards, in
    // the order recognition tries them: 0 with its lowest and top value and
    // whether three spare wild cards add one more triple, else -1. counts:
    // natural cards per value (index 3..17); wild: the number of wild cards.
    static int FindWingRun(const int counts[18], int wild, int w, int n,
                           int* low, int* top, int* spare);
    static int FindPairWingRun(const int counts[18], int wild, int w, int n,
                               int* low, int* top, int* spare);

public:
    // ---- Play finders ------------------------------------------------------
    //
    // Which cards of a hand make a play of a given type and size whose value
    // beats `value` (strictly greater; pass 0 to accept any play)? Each finder
    // walks the hand in a fixed order of preference (natural groups of the
    // exact size first, groups completed with wild cards next, larger groups
    // broken up last) and copies the first qualifying set to `out`, main group
    // first, then the attachment. 0 found, -1 not found; after -1 `out` may
    // hold partly written cards.
    //
    // The hand: at most MAX_PLAY_CARDS real cards (values 3..17) in the card
    // order with `wild`. A count outside 0..MAX_PLAY_CARDS, a missing array, a
    // card outside 3..17, a hand smaller than the need or a need the finder
    // does not take answers -1 with nothing written. `out` has room for
    // MAX_PLAY_CARDS cards; no finder writes more than the need. A wild value
    // outside 3..14 counts as 0 (no wild card).

    // Sorts the hand in place with `wild` first (wild value above 0 and a type
    // other than single and rocket), then asks the finder of the type. The
    // type when found, else -1 (also for an unknown type).
    static int Search_Cards_byType(int type, int count, CCard* hand, int need, CCard* out,
                                   int value, int wild);
    // The finder of the type on the hand in the order it is held (the hints
    // search the user's hand as it is shown). The type when found, else -1.
    static int Search_Cards_byTypeAsHeld(int type, int count, CCard* hand, int need, CCard* out,
                                         int value, int wild);

    // `need` singles, true singles first, then cards of pairs and larger.
    static int Search_Single(int count, const CCard* hand, int need, CCard* out, int value);
    // `need` / 2 pairs (need 2 for a pair play; more for the wings of a plane).
    static int Search_Double(int count, const CCard* hand, int need, CCard* out, int value, int wild);
    static int Search_Three(int count, const CCard* hand, int need, CCard* out, int value, int wild);
    static int Search_Three1(int count, const CCard* hand, int need, CCard* out, int value, int wild);
    static int Search_Three2(int count, const CCard* hand, int need, CCard* out, int value, int wild);
    // A straight of `need` cards (5..12).
    static int Search_SingleS(int count, const CCard* hand, int need, CCard* out, int value, int wild);
    // A pair straight of `need` cards (even, 6..20).
    static int Search_DoubleS(int count, const CCard* hand, int need, CCard* out, int value, int wild);
    // A plane of `need` cards (a multiple of 3, 6..18).
    static int Search_ThreeS(int count, const CCard* hand, int need, CCard* out, int value, int wild);
    // Planes with single wings (need 8, 12, 16) or pair wings (10, 15, 20).
    static int Search_ThreeD(int count, const CCard* hand, int need, CCard* out, int value, int wild);
    static int Search_ThreeTD(int count, const CCard* hand, int need, CCard* out, int value, int wild);
    static int Search_FourD(int count, const CCard* hand, int need, CCard* out, int value, int wild);
    static int Search_FourTD(int count, const CCard* hand, int need, CCard* out, int value, int wild);
    static int Search_Bomb(int count, const CCard* hand, int need, CCard* out, int value, int wild);
    // Both jokers; the value to beat is not consulted.
    static int Search_KingBomb(int count, const CCard* hand, int need, CCard* out, int value);
    // The highest bomb of the hand that beats `value`, left in `out`.
    static int Search_MaxBomb(int count, const CCard* hand, int need, CCard* out, int value, int wild);
};
