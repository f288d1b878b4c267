// The special-case suites' table: the shared computer-player table with the
// landlord and wild value set by the deal, snapshots of the hands' bytes that
// also hold after tentative plays, and the check that an answered move is one
// the table would take.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ai_test_table.h"
#include "cards/playing_cards.h"
#include "table/game.h"

namespace patch_test {

// The bytes of a hand that say what it holds: every byte of the record but
// the look-ahead's scratch list (the cards last taken out tentatively and
// their slots, which mean nothing while no card is out), the entries of the
// bomb, triple, plane, pair and single tables past their counts (a rebuild
// leaves what an earlier rebuild wrote there) and the farmers' coordination
// fields, which the lead and follow rules are there to write.
struct HandBytes {
    std::vector<unsigned char> bytes;
    bool operator==(const HandBytes& o) const { return bytes == o.bytes; }
};

template <typename Row, std::size_t N>
void ClearPast(Row (&table)[N], signed char count) {
    const std::size_t from = count < 0 ? 0 : static_cast<std::size_t>(count);
    for (std::size_t i = from; i < N; ++i) std::memset(&table[i], 0, sizeof(Row));
}

inline HandBytes Snapshot(const PlayingCards& hand) {
    PlayingCards h = hand;
    ClearPast(h.tts_Bomb, h.tts_Bomb_num);
    ClearPast(h.tts_Three, h.tts_Three_num);
    ClearPast(h.tts_ThreeShun, h.tts_ThreeShun_num);
    ClearPast(h.tts_Two, h.tts_Two_num);
    ClearPast(h.tts_One, h.tts_One_num);
    h.m_PartnerShowHand = 0;
    h.m_MemoType = 0;
    h.m_MemoCount = 0;
    h.m_MemoValue = 0;
    const auto* base = reinterpret_cast<const unsigned char*>(&h);
    const auto* scratch = reinterpret_cast<const unsigned char*>(&h.m_WillCards);
    const std::size_t scratchFrom = static_cast<std::size_t>(scratch - base);
    const std::size_t scratchTo = scratchFrom + sizeof(h.m_WillCards);
    // The slots of the tentative cards close the record.
    const std::size_t slotsFrom = sizeof(PlayingCards) - MAX_PLAY_CARDS;
    HandBytes s;
    s.bytes.assign(base, base + scratchFrom);
    s.bytes.insert(s.bytes.end(), base + scratchTo, base + slotsFrom);
    return s;
}

// The snapshot leaves out the last MAX_PLAY_CARDS bytes as the slots of the
// tentative cards; true while those slots are what closes the record.
inline bool SlotsCloseTheRecord() {
    const PlayingCards h;
    const auto* base = reinterpret_cast<const unsigned char*>(&h);
    const auto* last = reinterpret_cast<const unsigned char*>(&h.m_PlayTimes) + sizeof(h.m_PlayTimes);
    return static_cast<std::size_t>(last - base) + MAX_PLAY_CARDS == sizeof(PlayingCards);
}

// The computer players' test table with the landlord and the wild value
// given with the deal, and the checks of the special-case suites.
class Table : public ai_test::Table {
public:
    // Deals the three hands (card text notation) through the deal loader,
    // with the landlord and the round's wild value.
    void Deal(const std::string& left, const std::string& center, const std::string& right, int lord,
              int wild = 0) {
        m_current_laiziValue = wild;
        m_nCurrentLord = lord;
        ai_test::Table::Deal(left, center, right);
    }
    void Lead() { FreeTable(); }
    void Follow(const std::string& text) { OnTable(text); }

    std::vector<HandBytes> Hands() const {
        return {Snapshot(*pLeftCards), Snapshot(*pCenterCards), Snapshot(*pRightCards)};
    }

    // An answered move is cards of the seat's hand that the table reads as the
    // answered type and that beat the table; the session would take it.
    ::testing::AssertionResult Takes(int seat, int type, int count, const CCard* out) {
        PlayingCards* hand = GetUserClassForFlags(seat);
        if (count < 1 || count > MAX_PLAY_CARDS) return ::testing::AssertionFailure() << "count " << count;
        if (!hand->Holds(count, out)) return ::testing::AssertionFailure() << "cards not in the hand";
        CCard play[MAX_PLAY_CARDS];
        std::memcpy(play, out, sizeof(CCard) * count);
        const int checked = CheckCards(count, play, CT_Invalid);
        if (checked != type) return ::testing::AssertionFailure() << "read as " << checked << ", answered " << type;
        std::memcpy(play, out, sizeof(CCard) * count);
        const int value = CarculateCardsValue(type, count, play, m_current_laiziValue);
        if (value <= m_currentPlayCardsValue) {
            return ::testing::AssertionFailure() << "value " << value << " does not beat " << m_currentPlayCardsValue;
        }
        return ::testing::AssertionSuccess();
    }
};

// The values of the cards, ascending.
inline std::vector<int> Values(int count, const CCard* cards) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(cards[i].value);
    std::sort(v.begin(), v.end());
    return v;
}

inline std::vector<int> Values(const std::string& text) {
    const std::vector<CCard> cards = card_text::Cards(text);
    return Values(static_cast<int>(cards.size()), cards.data());
}

}  // namespace patch_test
