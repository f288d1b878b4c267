// The text forms of prepared deals and the scripted-deal record.
//
//  - Card pair text: one hand or the bottom cards card by card with colours,
//    groups "(colour,value)" written one after another: "(0,17)(0,16)(1,13)".
//  - Card letter text: card values without colours, each token ended by a
//    comma: "3,4,5,5,7," and "M,N,3," (M big joker, N small joker, 2 the two,
//    A K Q J, other tokens decimal numbers). Text after the last comma counts
//    for nothing. Colours are given by the loader.
//  - Play plan text: the moves of the scripted computer, each a card letter
//    text ended by a semicolon: "3,4,5,6,7,;K,K,;". Edited in place as moves
//    are played or dropped; an empty text is an empty plan.
//
// This header holds the types only; the loaders and the plan reader are
// methods of the card table (game.h).
#pragma once

#include <cstddef>
#include <cstdint>

// Capacities of the text fields of a scripted deal, terminating NUL included.
constexpr std::size_t kDealHandTextSize = 64;    // one seat's fixed cards
constexpr std::size_t kDealBottomTextSize = 12;  // the fixed bottom cards
constexpr std::size_t kDealPlanTextSize = 64;    // the plan while a farmer
constexpr std::size_t kDealPlan2TextSize = 80;   // the plan once the landlord

// Limits of the formats: longer tokens, more cards or more groups are cut or
// refused by the readers, never written past a buffer.
constexpr int kDealTokenMax = 31;       // characters in one token or number field
constexpr int kDealHandCardsMax = 20;   // cards of one hand text or one plan move
constexpr int kDealBottomCardsMax = 3;  // cards of a bottom text
// Room for the card pair text a letter text is converted into: 20 groups of
// up to "(0,NN)" and a NUL fit with plenty to spare.
constexpr std::size_t kDealPairTextSize = 256;

// A card letter text and a play plan text are plain zero-terminated char
// texts; these names say which form a char buffer holds.
using CardLetterText = char;
using TSOutCardPlan = char;
using CardPairText = char;

// One scripted deal: which computer seat gets a prepared winning hand, the
// cards fixed for each seat and for the bottom (the loader deals the rest at
// random), and the scripted computer's two play plans. Every text field holds
// a zero-terminated text within its capacity.
struct TSMustWinCard {
    int8_t whoLord;    // seat of the scripted computer (0 or 2), -1 none
    int8_t checkbomb;  // 1: clear fours and the rocket from the two other hands after loading
    CardLetterText pleftCard[kDealHandTextSize];
    CardLetterText pcenterCard[kDealHandTextSize];
    CardLetterText prightCard[kDealHandTextSize];
    CardLetterText pLordCard[kDealBottomTextSize];
    TSOutCardPlan plordOutcard[kDealPlanTextSize];    // while a farmer; also the opening plan
    TSOutCardPlan plordOutcard2[kDealPlan2TextSize];  // once the landlord
};

// The record is bytes only: no padding, one fixed size.
static_assert(sizeof(TSMustWinCard) == 2 + 3 * kDealHandTextSize + kDealBottomTextSize +
                                           kDealPlanTextSize + kDealPlan2TextSize,
              "TSMustWinCard must stay a plain block of bytes");

// Appends the first `count` card values to the zero-terminated letter text
// `text` (room for `capacity` bytes, NUL included) as tokens: 17 "M,", 16 "N,",
// 15 "2,", 14 "A,", 13 "K,", 12 "Q,", 11 "J,", other values as "%d,". Only
// whole tokens are written and the text stays zero-terminated. 0 when every
// value was written; -1 when a token did not fit (the tokens before it stay),
// when the text is not terminated within its capacity, or for missing arrays.
int CardNumtoString(const int8_t* values, int count, char* text, std::size_t capacity);
