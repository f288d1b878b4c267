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

// The three hands as a decision found them, compared byte for byte with the
// hands after it. Table entries beyond their counts are left out (a rebuild
// leaves them as a trial with fewer cards wrote them; no rule reads them), as
// are the tentative list's cards and slots (a trial's scratch) and, when a
// rule may write them, the farmers' notes.
class Hands {
public:
    explicit Hands(Table& t) {
        for (int s = 0; s < 3; ++s) bytes_[s] = Normal(*t.GetUserClassForFlags(s), false);
        for (int s = 0; s < 3; ++s) withNotes_[s] = Normal(*t.GetUserClassForFlags(s), true);
    }
    // The seats whose hands changed, as a text ("" none).
    std::string Changed(Table& t, bool notesMayChange) const {
        std::string out;
        for (int s = 0; s < 3; ++s) {
            const auto& was = notesMayChange ? withNotes_[s] : bytes_[s];
            if (Normal(*t.GetUserClassForFlags(s), notesMayChange) != was) out += std::to_string(s) + " ";
        }
        return out;
    }

private:
    using Bytes = std::vector<unsigned char>;
    static Bytes Normal(const PlayingCards& hand, bool dropNotes) {
        PlayingCards h = hand;
        auto clear = [](signed char* entries, int used, int capacity, int width) {
            for (int i = used < 0 ? 0 : used; i < capacity; ++i) {
                for (int k = 0; k < width; ++k) entries[i * width + k] = 0;
            }
        };
        clear(&h.tts_Bomb[0][0], h.tts_Bomb_num, PlayingCards::kMaxBombs, 2);
        clear(&h.tts_Three[0][0], h.tts_Three_num, PlayingCards::kMaxThrees, 2);
        clear(&h.tts_ThreeShun[0][0], h.tts_ThreeShun_num, PlayingCards::kMaxPlanes, 2);
        clear(&h.tts_Two[0][0], h.tts_Two_num, PlayingCards::kMaxPairs, 2);
        clear(h.tts_One, h.tts_One_num, PlayingCards::kMaxSingles, 1);
        clear(h.tts_Exchange, h.tts_Exchange_num, PlayingCards::kMaxExchange, 1);
        for (int i = 0; i < MAX_PLAY_CARDS; ++i) {
            h.m_WillCards[i].color = 0;
            h.m_WillCards[i].value = 0;
        }
        if (dropNotes) {
            h.m_PartnerShowHand = 0;
            h.m_MemoType = 0;
            h.m_MemoCount = 0;
            h.m_MemoValue = 0;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(&h);
        // The slots of the tentative cards are the hand's last bytes.
        return Bytes(p, p + sizeof(PlayingCards) - MAX_PLAY_CARDS);
    }
    Bytes bytes_[3], withNotes_[3];
};

// The values answered by `rule` for `seat` on the table laid out.
inline std::string Answer(Table& t, Rule rule, int seat) {
    int count = 0;
    CCard out[MAX_PLAY_CARDS] = {};
    const int r = (t.*rule)(seat, t.m_currentPlayCardsType, &count, out);
    return Values(r, count, out);
}

}  // namespace ai_test
