// A card table with its own three hands for the fuzz targets that drive the
// table's methods (the computer players, the deal texts).
#pragma once

#include "cards/playing_cards.h"
#include "table/game.h"

namespace fuzz {

class Table : public CGame {
public:
    explicit Table(int decided) : decided_(decided) {
        pLeftCards = &hands[0];
        pCenterCards = &hands[1];
        pRightCards = &hands[2];
        m_TSWhoLord = -1;
        m_pTSOutCard = nullptr;
    }
    int CheckisDecideLord() override { return decided_; }
    PlayingCards hands[3];

private:
    int decided_;
};

}  // namespace fuzz
