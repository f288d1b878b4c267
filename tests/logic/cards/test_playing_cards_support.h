// Helpers shared by the hand tests (test_playing_cards_support.cpp; the card
// texts come from logic/test_card_notation.h).
#pragma once

#include <random>
#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "logic/test_card_notation.h"
#include "logic/test_deck.h"

// A hand of the given cards with the given wild value, analysed.
PlayingCards MakeHand(const std::string& text, int wild);
// The tables of an analysed hand as one line of text.
std::string DescribeTables(const PlayingCards& h);
// The hand's cards as text.
std::string ShowHand(const PlayingCards& h);

// Shuffles the deck and deals a random 17- or 20-card hand into h, with or
// without a wild value by round; the result of SetCards.
int DealRandomHand(PlayingCards& h, std::mt19937& rng, std::vector<CCard>& deck, int round);
