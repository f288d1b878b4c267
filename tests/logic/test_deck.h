// The 54 cards of a deck for the logic's test suites: 3s to 2s in the four
// colours, then the small and the big joker.
#pragma once

#include <vector>

#include "cards/card_rules.h"

inline std::vector<CCard> Deck() {
    std::vector<CCard> deck;
    for (int v = CV_Min; v <= CV_Two; ++v) {
        for (int c = 0; c < 4; ++c) deck.push_back(CCard{c, v});
    }
    deck.push_back(CCard{CC_Joker, CV_SmallJoker});
    deck.push_back(CCard{CC_Joker, CV_BigJoker});
    return deck;
}
