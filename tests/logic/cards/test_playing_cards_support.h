// Helpers shared by the hand tests (test_playing_cards_support.cpp; the card
// text helpers come from the card rule tests).
#pragma once

#include <random>
#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "logic/test_deck.h"

// Cards from text such as "3s 9h sj 5" (no colour letter: a spade).
std::vector<CCard> ParseCards(const std::string& text);
std::string ShowCards(const CCard* cards, int n);

// A hand of the given cards with the given wild value, analysed.
PlayingCards MakeHand(const std::string& text, int wild);
// The tables of an analysed hand as one line of text.
std::string DescribeTables(const PlayingCards& h);
// The hand's cards as text.
std::string ShowHand(const PlayingCards& h);

// Shuffles the deck and deals a random 17- or 20-card hand into h, with or
// without a wild value by round; the result of SetCards.
int DealRandomHand(PlayingCards& h, std::mt19937& rng, std::vector<CCard>& deck, int round);
