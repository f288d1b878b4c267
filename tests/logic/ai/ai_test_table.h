// A card table with its own three hands for the computer-player suites, and
// the checks they share: hands set from card texts (directly or through the
// deal-text loader), and "a decision leaves every hand as it was".
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "table/game.h"
#include "../session/test_card_text.h"

namespace ai_test {

class Table : public CGame {
public:
    Table() {
        pLeftCards = new PlayingCards(nullptr);
        pCenterCards = new PlayingCards(nullptr);
        pRightCards = new PlayingCards(nullptr);
        m_nCurrentLord = 2;
        m_nCurrentPlayer = 0;
        m_currentPlayCardsType = -1;
        m_currentPlayCardsCount = 0;
        m_currentPlayCardsValue = 0;
        m_current_laiziValue = 0;
        m_GamePlayMode = 1010;
        m_TSWhoLord = -1;
        m_pTSOutCard = nullptr;
    }
    ~Table() {
        delete pLeftCards;
        delete pCenterCards;
        delete pRightCards;
    }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    int CheckisDecideLord() override { return 1; }

    void Set(int seat, const std::string& text) {
        const std::vector<CCard> cards = card_text::Cards(text);
        CCard buffer[MAX_PLAY_CARDS] = {};
        for (std::size_t i = 0; i < cards.size(); ++i) buffer[i] = cards[i];
        PlayingCards* hand = GetUserClassForFlags(seat);
        hand->m_laiziValue = m_current_laiziValue;
        ASSERT_EQ(hand->SetCards(static_cast<int>(cards.size()), buffer), 0) << text;
    }
    // The three hands through the deal-text loader ("3 4 K B" in the card
    // text notation), each then analysed with the round's wild value; the
    // farmers' notes start as a new deal leaves them.
    void Deal(const std::string& left, const std::string& center, const std::string& right) {
        const std::string texts[3] = {Letters(left), Letters(center), Letters(right)};
        for (int seat = 0; seat < 3; ++seat) GetUserClassForFlags(seat)->NewGame();
        ASSERT_EQ(TestPreserShuffleCards2(texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), nullptr), 0);
        for (int seat = 0; seat < 3; ++seat) {
            PlayingCards* hand = GetUserClassForFlags(seat);
            hand->m_laiziValue = m_current_laiziValue;
            ASSERT_EQ(hand->FlushCardsTable(), 0);
        }
    }
    void FreeTable() {
        m_currentPlayCardsType = CT_Invalid;
        m_currentPlayCardsCount = 0;
        m_currentPlayCardsValue = 0;
    }
    // The play of `text` on the table, as the session would lay it.
    void OnTable(const std::string& text) {
        std::vector<CCard> cards = card_text::Cards(text);
        const int n = static_cast<int>(cards.size());
        const int type = CheckCardsType(n, cards.data(), static_cast<signed char>(m_current_laiziValue), 0);
        ASSERT_NE(type, CT_Invalid) << text;
        m_currentPlayCardsType = type;
        m_currentPlayCardsCount = n;
        m_currentPlayCardsValue = CarculateCardsValue(type, n, cards.data(), m_current_laiziValue);
    }
    std::vector<CCard> HandCards(int seat) {
        CCard buffer[MAX_PLAY_CARDS];
        const int n = GetUserClassForFlags(seat)->CopyCards(buffer);
        return std::vector<CCard>(buffer, buffer + n);
    }

private:
    static std::string Letters(const std::string& text) {
        std::string out;
        for (const CCard& c : card_text::Cards(text)) {
            switch (c.value) {
                case 11: out += "J"; break;
                case 12: out += "Q"; break;
                case 13: out += "K"; break;
                case 14: out += "A"; break;
                case 15: out += "2"; break;
                case 16: out += "N"; break;
                case 17: out += "M"; break;
                default: out += std::to_string(c.value);
            }
            out += ",";
        }
        return out;
    }
};

// The bytes of the three hands, to show that a decision changed none of
// them; where a rule may write them, the farmers' notes are left out.
class HandBytes {
public:
    explicit HandBytes(const CGame& t) {
        const PlayingCards* hands[3] = {t.pLeftCards, t.pCenterCards, t.pRightCards};
        for (int s = 0; s < 3; ++s) bytes_[s] = Raw(*hands[s]);
    }
    // The seats whose hands differ from `before`, as a text ("" none).
    static std::string Changed(const HandBytes& before, const CGame& t, bool notesMayChange) {
        const PlayingCards* hands[3] = {t.pLeftCards, t.pCenterCards, t.pRightCards};
        std::string out;
        for (int s = 0; s < 3; ++s) {
            if (Masked(Raw(*hands[s]), notesMayChange) != Masked(before.bytes_[s], notesMayChange)) {
                out += std::to_string(s) + " ";
            }
        }
        return out;
    }

private:
    using Bytes = std::vector<unsigned char>;
    static Bytes Raw(const PlayingCards& hand) {
        const auto* p = reinterpret_cast<const unsigned char*>(&hand);
        return Bytes(p, p + sizeof(PlayingCards));
    }
    static Bytes Masked(const Bytes& raw, bool notes) {
        if (!notes) return raw;
        PlayingCards h(nullptr);
        std::copy(raw.begin(), raw.end(), reinterpret_cast<unsigned char*>(&h));
        h.m_PartnerShowHand = 0;
        h.m_MemoType = 0;
        h.m_MemoCount = 0;
        h.m_MemoValue = 0;
        return Raw(h);
    }
    Bytes bytes_[3];
};

// The fixture of the lead suites: the clock pinned, a table with the landlord
// at seat 2 (next farmer 0, pre farmer 1) and the answer buffers.
class LeadTest : public ::testing::Test {
protected:
    void SetUp() override { PinClock(1767225600); }
    void TearDown() override { UnpinClock(); }

    // The values of the answered cards, as "3 3 4".
    std::string Played() const {
        std::string s;
        for (int i = 0; i < count && i < MAX_PLAY_CARDS; ++i) s += (i > 0 ? " " : "") + std::to_string(out[i].value);
        return s;
    }

    Table table;
    int count = 0;
    CCard out[MAX_PLAY_CARDS] = {};
};

}  // namespace ai_test
