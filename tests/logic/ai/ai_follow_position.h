// Follow positions for the computer-player suites: three hands through the
// deal-text loader, a play on the table with the seat that made it, and the
// answer of one follow rule as a text of card values.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "ai_test_table.h"

namespace ai_test {

// The landlord sits at seat 2, so the next farmer is seat 0 and the pre
// farmer seat 1.
struct Position {
    const char* why;
    const char* next;   // seat 0
    const char* pre;    // seat 1
    const char* lord;   // seat 2
    const char* table;  // the play on the table
    int by;             // the seat whose play it is
};

using Rule = int (CGame::*)(int seat, int tableType, int* count, CCard* out);

// Lays out the position: the hands dealt, the play on the table and in its
// player's last play (the other seats' last plays empty).
inline void LayOut(Table& t, const Position& p) {
    t.Deal(p.next, p.pre, p.lord);
    t.OnTable(p.table);
    const std::vector<CCard> cards = card_text::Cards(p.table);
    for (int seat = 0; seat < 3; ++seat) {
        PlayingCards* h = t.GetUserClassForFlags(seat);
        h->m_LastCount = 0;
        h->m_LastPlayValue = 0;
    }
    PlayingCards* h = t.GetUserClassForFlags(p.by);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        h->m_LastCards[i].color = cards[i].color;
        h->m_LastCards[i].value = cards[i].value;
    }
    h->m_LastCount = static_cast<signed char>(cards.size());
    h->m_LastPlayValue = t.m_currentPlayCardsValue;
}

// The values of the answered cards, ascending ("" for -1).
inline std::string Values(int answer, int count, const CCard* out) {
    if (answer == CT_Invalid) return "";
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(out[i].value);
    std::sort(v.begin(), v.end());
    std::string s;
    for (int x : v) s += (s.empty() ? "" : " ") + std::to_string(x);
    return s;
}

// The values answered by `rule` for `seat` on the table laid out.
inline std::string Answer(Table& t, Rule rule, int seat) {
    int count = 0;
    CCard out[MAX_PLAY_CARDS] = {};
    const int r = (t.*rule)(seat, t.m_currentPlayCardsType, &count, out);
    return Values(r, count, out);
}

}  // namespace ai_test
