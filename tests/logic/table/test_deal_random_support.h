// Shared by the dealing suites: a card table with its own three hands, and
// checks of a whole deal (every card of the deck exactly once, the seats'
// counts, the card order of every hand).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "table/game.h"

namespace deal_test {

// The table with the hands the session would own.
class DealTable : public CGame {
public:
    DealTable() {
        pLeftCards = &left;
        pCenterCards = &center;
        pRightCards = &right;
        left.NewGame();
        center.NewGame();
        right.NewGame();
        left.m_nCardsCount = center.m_nCardsCount = right.m_nCardsCount = 0;
    }
    int CheckisDecideLord() override { return 0; }

    PlayingCards left;
    PlayingCards center;
    PlayingCards right;
};

inline bool SameCard(CCard a, CCard b) { return a.color == b.color && a.value == b.value; }

// The hands are packed: cards are read and written field by field.
inline CCard CardAt(const PlayingCards& h, int i) {
    return CCard{h.m_Cards[i].color, h.m_Cards[i].value};
}

inline std::vector<CCard> Cards(const PlayingCards& h) {
    std::vector<CCard> out;
    for (int i = 0; i < h.m_nCardsCount && i < MAX_PLAY_CARDS; ++i) {
        out.push_back(CardAt(h, i));
    }
    return out;
}

inline void SetHand(PlayingCards& h, const std::vector<CCard>& cards) {
    h.m_nCardsCount = static_cast<signed char>(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        h.m_Cards[i].color = cards[i].color;
        h.m_Cards[i].value = cards[i].value;
    }
}

inline std::vector<int> Values(const std::vector<CCard>& cards) {
    std::vector<int> v;
    for (const CCard& c : cards) v.push_back(c.value);
    std::sort(v.begin(), v.end());
    return v;
}

inline int CountValue(const PlayingCards& h, int value) {
    int n = 0;
    for (const CCard& c : Cards(h)) n += (c.value == value) ? 1 : 0;
    return n;
}

// The values of a card letter text or of every move of a plan, sorted.
inline std::vector<int> LetterValues(const char* text) {
    std::vector<int> v;
    std::string token;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == ',') {
            v.push_back(CGame::CardStringtoNum(token.c_str()));
            token.clear();
        } else if (*p != ';') {
            token += *p;
        }
    }
    std::sort(v.begin(), v.end());
    return v;
}

// True when `part` is contained in `whole` (both sorted), counting repeats.
inline bool Contains(const std::vector<int>& whole, const std::vector<int>& part) {
    return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

// The card order with wild value w: natural cards ascending by value, then
// the wild cards.
inline bool InCardOrder(const std::vector<CCard>& cards, int w) {
    auto rank = [w](const CCard& c) { return (w != 0 && c.value == w) ? 100 : c.value; };
    for (std::size_t i = 1; i < cards.size(); ++i) {
        if (rank(cards[i - 1]) > rank(cards[i])) return false;
    }
    return true;
}

// A whole deal: the hands and the bottom cards hold the 54 cards once each,
// each seat its count (20 for `lord` once it holds the bottom cards, which
// then stay in m_LordCards for show as well), every hand in the card order
// with the round's wild value, which each hand knows.
inline void ExpectWholeDeal(DealTable& t, int lord = -1) {
    std::map<std::pair<int, int>, int> seen;
    const PlayingCards* hands[3] = {&t.left, &t.center, &t.right};
    for (int s = 0; s < 3; ++s) {
        const std::vector<CCard> cards = Cards(*hands[s]);
        EXPECT_EQ(static_cast<int>(hands[s]->m_nCardsCount), s == lord ? 20 : 17) << "seat " << s;
        const int wild = hands[s]->m_laiziValue;  // packed int: copied first
        EXPECT_EQ(wild, t.m_current_laiziValue) << "seat " << s;
        EXPECT_TRUE(InCardOrder(cards, t.m_current_laiziValue)) << "seat " << s;
        for (const CCard& c : cards) ++seen[{c.color, c.value}];
    }
    if (lord < 0) {
        for (const CCard& c : t.m_LordCards) ++seen[{c.color, c.value}];
    } else {
        const std::vector<CCard> mine = Cards(*hands[lord]);
        for (const CCard& b : t.m_LordCards) {
            EXPECT_TRUE(std::any_of(mine.begin(), mine.end(), [&](const CCard& c) {
                return c.color == b.color && c.value == b.value;
            })) << "bottom card (" << b.color << "," << b.value << ") not with the landlord";
        }
    }
    EXPECT_EQ(seen.size(), 54u);
    for (int i = 0; i < 52; ++i) {
        EXPECT_EQ((seen[{i % 4, 3 + i / 4}]), 1) << "card (" << i % 4 << "," << 3 + i / 4 << ")";
    }
    EXPECT_EQ((seen[{CC_Joker, CV_SmallJoker}]), 1);
    EXPECT_EQ((seen[{CC_Joker, CV_BigJoker}]), 1);
}

// A clock second whose first draw after pinning gives r modulo m.
inline int64_t ClockForFirstDraw(int r, int m, int64_t from = 1700000000) {
    for (int64_t s = from; s < from + 100000; ++s) {
        PinClock(s);
        if (GetMyRand() % m == r) {
            PinClock(s);
            return s;
        }
    }
    ADD_FAILURE() << "no clock value gives " << r << " mod " << m;
    return from;
}

}  // namespace deal_test
