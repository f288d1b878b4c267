// Small helpers the computer players' lead and finishing-plan rules share:
// roles round the landlord, play values on copies (valuing sorts the cards it
// is given), and "does this hand hold a play of that type above a value".
// Hands are only read through their copy accessors: their card arrays are not
// aligned for CCard.
#pragma once

#include "cards/playing_cards.h"
#include "table/game.h"

namespace ai {

// Family codes of the lowest card (CGame::CardsPrompt_type); the role rules'
// lead lists start at them.
constexpr int kFamilySingles = 1;
constexpr int kFamilyPairs = 2;
constexpr int kFamilyTriples = 3;
constexpr int kFamilyStraights = 5;
constexpr int kFamilyPairStraights = 6;
constexpr int kFamilyBombsOnly = 10;
constexpr int kFamilyPlanes = 13;

// A table count, never below 0 nor past the table's capacity.
inline int Bounded(int count, int capacity) { return count < 0 ? 0 : (count < capacity ? count : capacity); }

// Seats round the landlord L: the next farmer plays right after him, the pre
// farmer right before him.
inline int NextFarmer(int lord) { return (lord + 1) % 3; }
inline int PreFarmer(int lord) { return (lord + 2) % 3; }

// The play value of n cards read as `type`, valued on a copy.
int PlayValue(int type, int n, const CCard* cards, int wild);

// The CardsType of the hand's whole card list read with the forced type
// (CheckCardsType on a copy), -1 when it is no play or the hand is empty.
int WholeHandType(const PlayingCards* hand, int wild, int forced = 0);
// The value of the whole hand read as `type`; 0 when the hand is empty.
int WholeHandValue(const PlayingCards* hand, int type, int wild);

// True when the hand holds a play of `type` with `need` cards whose value is
// above `value` (the finders on a copy). The cards go to `found` when given.
bool HoldsPlayAbove(const PlayingCards* hand, int type, int need, int value, int wild,
                    CCard* found = nullptr);

// For the calling thread: the finishing plans stop planning once the plan
// can no longer be led and stopping leaves everything as the full plan would
// (on by default; the tests compare both ways).
void UseFinishingPlanShortcut(bool on);

// Bombs plus the rocket the hand holds.
inline int BombsAndRocket(const PlayingCards* hand) { return hand->tts_Bomb_num + hand->tts_KingBomb; }
// The strongest bomb value of the hand, 0 without bombs (the rocket not counted).
int StrongestBombValue(const PlayingCards* hand, int wild);

// The value of card i of the hand, 0 outside the cards.
inline int CardValue(const PlayingCards* hand, int i) { return hand->CardAt(i).value; }
inline int LowestValue(const PlayingCards* hand) { return CardValue(hand, 0); }
inline int HighestValue(const PlayingCards* hand) { return CardValue(hand, hand->m_nCardsCount - 1); }

// A family getter of the hand (by index or by value).
using Getter = int (PlayingCards::*)(int*, CCard*, int);
// The first (getter, argument) of the list that answers a play.
struct Take {
    Getter get;
    int arg;
};
template <int N>
int FirstTake(PlayingCards* hand, const Take (&list)[N], int* count, CCard* out) {
    for (const Take& t : list) {
        const int r = (hand->*t.get)(count, out, t.arg);
        if (r != CT_Invalid) return r;
    }
    return CT_Invalid;
}

}  // namespace ai
