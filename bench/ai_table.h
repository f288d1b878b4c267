// The card table the computer-player benchmarks ask: three hands of their own,
// the landlord in seat 2 (so the next farmer is seat 0 and the pre farmer
// seat 1), hands dealt from card letter texts, and a play on the table.
#pragma once

#include <string>

#include "cards/playing_cards.h"
#include "table/game.h"

class BenchTable : public CGame {
public:
    BenchTable() {
        pLeftCards = new PlayingCards(nullptr);
        pCenterCards = new PlayingCards(nullptr);
        pRightCards = new PlayingCards(nullptr);
        m_nCurrentLord = 2;
        m_currentPlayCardsType = CT_Invalid;
        m_currentPlayCardsCount = 0;
        m_currentPlayCardsValue = 0;
        m_current_laiziValue = 0;
        m_GamePlayMode = 1010;
        m_TSWhoLord = -1;
        m_pTSOutCard = nullptr;
    }
    ~BenchTable() {
        delete pLeftCards;
        delete pCenterCards;
        delete pRightCards;
    }
    BenchTable(const BenchTable&) = delete;
    BenchTable& operator=(const BenchTable&) = delete;
    int CheckisDecideLord() override { return 1; }

    // Letters "3".."10", "J", "Q", "K", "A", "2", "N" (small joker), "M" (big).
    bool Deal(const char* left, const char* center, const char* right, int wild) {
        m_current_laiziValue = wild;
        for (int seat = 0; seat < 3; ++seat) GetUserClassForFlags(seat)->NewGame();
        if (TestPreserShuffleCards2(left, center, right, nullptr) != 0) return false;
        for (int seat = 0; seat < 3; ++seat) {
            PlayingCards* hand = GetUserClassForFlags(seat);
            hand->m_laiziValue = wild;
            if (hand->FlushCardsTable() != 0) return false;
        }
        return true;
    }

    // Hands as card letter texts; the play on the table made by seat `by`.
    bool Lay(const char* left, const char* center, const char* right, const char* table, int by) {
        if (!Deal(left, center, right, 0)) return false;
        int values[MAX_PLAY_CARDS];
        int n = 0;
        for (const char* p = table; *p != '\0' && n < MAX_PLAY_CARDS;) {
            std::string token;
            while (*p != '\0' && *p != ',') token += *p++;
            if (*p == ',') ++p;
            values[n++] = CardStringtoNum(token.c_str());
        }
        CCard cards[MAX_PLAY_CARDS];
        for (int i = 0; i < n; ++i) cards[i] = CCard{i % 4, values[i]};
        const int type = CheckCardsType(n, cards, 0, 0);
        if (type == CT_Invalid) return false;
        m_currentPlayCardsType = type;
        m_currentPlayCardsCount = n;
        m_currentPlayCardsValue = CarculateCardsValue(type, n, cards, 0);
        for (int seat = 0; seat < 3; ++seat) {
            PlayingCards* h = GetUserClassForFlags(seat);
            h->m_LastCount = 0;
            h->m_LastPlayValue = 0;
        }
        PlayingCards* h = GetUserClassForFlags(by);
        for (int i = 0; i < n; ++i) {
            h->m_LastCards[i].color = cards[i].color;
            h->m_LastCards[i].value = cards[i].value;
        }
        h->m_LastCount = static_cast<signed char>(n);
        h->m_LastPlayValue = m_currentPlayCardsValue;
        return true;
    }
};
