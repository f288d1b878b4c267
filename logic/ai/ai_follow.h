// What the landlord's and the farmers' follows share: the roles of a round,
// readings of a whole hand, bomb and card lookups, and the search of a hand's
// combination tables for a play that beats the one on the table.
//
// Internal to the computer players (logic/ai); nothing outside includes it.
#pragma once

#include "ai/ai_support.h"
#include "cards/playing_cards.h"
#include "table/game.h"

namespace ai_follow {

// A table's count, never past its capacity nor below 0.
inline int Entries(int num, int capacity) { return num < 0 ? 0 : (num > capacity ? capacity : num); }

// The three hands of a round by role against the landlord; all null when the
// landlord's seat is not 0..2.
struct Roles {
    PlayingCards* lord = nullptr;
    PlayingCards* next = nullptr;  // plays right after the landlord
    PlayingCards* pre = nullptr;   // plays right before the landlord
    int lordSeat = -1, nextSeat = -1, preSeat = -1;
    bool Known() const { return lord != nullptr && next != nullptr && pre != nullptr; }
};
Roles RolesOf(CGame& g);

// The whole hand read as one play with the forced type (CheckCardsType with
// the hand's wild value): its type, with its play value in *value; -1 (value
// 0) when it is no play or the hand is empty.
int WholeHand(const PlayingCards& h, int forced, int* value);
// The hand's finishing value against the table: when it needs one more play
// and its whole hand is a play of the table's type and card count, that
// play's value; else 0.
int FinishingValue(CGame& g, const PlayingCards& h);
// A bomb or the rocket in the hand.
bool HoldsBombOrRocket(const PlayingCards& h);
// The strength of bomb i of the hand (its play value); 0 outside the table.
int BombValue(const PlayingCards& h, int i, int wild);
// The highest card value of the hand that is not the wild value; 0 none.
int HighestNaturalValue(const PlayingCards& h, int wild);
// True when a play of the table's type and card count above `value` is in the
// hand (found on a copy); its play value in *found when asked.
bool CanBeat(CGame& g, const PlayingCards& h, int value, int* found = nullptr);

// True when the `count` cards in `cards` are a play the session takes as an
// answer of type `type` to the table: recognised as that type against the
// play on the table and of higher value (the session's own check).
bool FitsTable(CGame& g, int type, int count, const CCard* cards);
// `type` when the play in count/out fits the table, else -1.
int IfFits(CGame& g, int type, const int* count, const CCard* out);

// Going out: the whole hand read with the forced type, when it is a play of
// the table's type and card count that beats the table; else -1.
int GoingOut(CGame& g, PlayingCards& h, int forced, int tableType, int* count, CCard* out);

// The first bomb of the hand, in table order, stronger than `value`; the
// hand's rocket. Each answers only a play that fits the table, else -1.
int FirstBombAbove(CGame& g, PlayingCards& h, int value, int* count, CCard* out);
int Rocket(CGame& g, PlayingCards& h, int* count, CCard* out);

// The search for a candidate of one row of a follow's decision table. Each
// row scans its table from entry 0 upwards; a candidate is answered when its
// value passes the row's comparison, its getter succeeds and its cards fit
// the table. The values of the tables can differ from the play value of the
// cards taken (a plane with wings is valued over all its triples, wild cards
// are read), so the last test keeps every answer one the session accepts.
class Search {
public:
    // How a row compares a candidate's value v.
    enum Cmp {
        kAny,           // no test
        kAboveT,        // v > t, the raised threshold
        kAboveTable,    // v > T, the table's value
        kReach,         // v > T while t = T, else v >= t
        kAtLeastT,      // v >= t
    };

    // t is the table's value raised by the finishing plays the seat must
    // stop (t >= T).
    Search(CGame& g, PlayingCards& hand, int t, int* count, CCard* out);

    int T() const { return table_; }
    int t() const { return t_; }
    bool Passes(int v, Cmp c) const;

    // Single rows.
    int Singles(Cmp c);           // each single of the singles table
    int TwosAndJokers();          // the 2s and jokers against t
    int OneOfEachPair(Cmp c);
    int TopsOfLongStraights(Cmp c);  // top natural entry of straights of 6+
    int OneOfEachTriple(Cmp c);
    // Pair rows.
    int Pairs(Cmp c);             // each pair of the pairs table
    int PairOfTwos();             // the pair of 2s when 1030 is above t
    int PairStraightLows(Cmp c, int minCards);
    int PairsFromLongStraights(Cmp c);
    int PairsFromTriples(Cmp c);
    int PairsOfPlaneTops(Cmp c);
    // Triples of the given kind (triple, with a single, with a pair).
    int Triples(int kind, Cmp c);
    int TriplesFromPlanes(int kind, Cmp c);
    // Straights, pair straights and planes of exactly the table's count.
    int Runs(int type, Cmp c);
    // Fours with two singles or two pairs.
    int Fours(int type, Cmp c);

    // Tries one candidate: `value` against `c`, then the getter with `arg`.
    using Getter = int (PlayingCards::*)(int*, CCard*, int);
    int Try(int value, Cmp c, Getter get, int arg);

private:
    int TopNatural(int straight) const;

    CGame& g_;
    PlayingCards& h_;
    int table_;
    int t_;
    int wild_;
    int* count_;
    CCard* out_;
};

}  // namespace ai_follow
