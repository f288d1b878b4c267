// Shared pieces of the session tests: cards from a short text, a session that
// exposes the bid step, and a fixture with the clock pinned that sets up a
// round with chosen hands.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "session/single_game.h"
#include "test_card_text.h"

namespace session_test {

using card_text::Cards;

// A hand of n cards that holds no bomb, rocket or long combination:
// alternating low values, good for filling seats whose cards do not matter.
inline std::vector<CCard> Filler(int n) {
    static const int kValues[] = {3, 5, 7, 9, 11, 13, 4, 6, 8, 10, 12, 14, 3, 5, 7, 9, 11, 13, 4, 6};
    std::vector<CCard> out;
    int used[18] = {};
    for (int i = 0; i < n; ++i) {
        const int v = kValues[i % 20];
        out.push_back(CCard{used[v]++ % 4, v});
    }
    return out;
}

class TestGame : public SingleGame {
public:
    using SingleGame::ApplyBid;
};

// What a refused call must leave alone.
struct Snapshot {
    int counts[3];
    int type, count, value, player, lord, steps, winner, multiple, coins;
    bool operator==(const Snapshot&) const = default;
};

class SessionFixture : public ::testing::Test {
protected:
    static constexpr int64_t kClock = 1767225600;  // a fixed day

    void SetUp() override {
        PinClock(kClock);
        game = std::make_unique<TestGame>();
        game->Init();
    }
    void TearDown() override { UnpinClock(); }

    PlayingCards* Hand(int seat) { return game->GetUserClassForFlags(seat); }

    void SetHand(int seat, const std::vector<CCard>& cards) {
        Hand(seat)->m_laiziValue = 0;
        CCard buffer[MAX_PLAY_CARDS] = {};
        for (std::size_t i = 0; i < cards.size() && i < MAX_PLAY_CARDS; ++i) buffer[i] = cards[i];
        ASSERT_EQ(Hand(seat)->SetCards(static_cast<int>(cards.size()), buffer), 0);
    }

    // A dealt round in `mode` whose hands are replaced by the given ones, with
    // `lord` fixed as landlord and to lead, and the multiple of the bidding.
    void StartRound(int mode, int lord, int multiple, const std::vector<CCard>& left,
                    const std::vector<CCard>& center, const std::vector<CCard>& right) {
        ASSERT_EQ(game->SetGamePlayMode(mode), 0);
        game->NewGame();
        game->m_TSWhoLord = -1;
        game->m_pTSOutCard = nullptr;
        game->m_current_laiziValue = 0;
        SetHand(0, left);
        SetHand(1, center);
        SetHand(2, right);
        game->m_CurrentMultipleCount = multiple;
        game->m_nCurrentLord = lord;
        game->m_nCurrentPlayer = lord;
        game->SetAccountManagerNormalData();
    }

    int Play(int seat, const std::string& text, int forced = -1) {
        std::vector<CCard> cards = Cards(text);
        cards.resize(MAX_PLAY_CARDS);
        int n = static_cast<int>(Cards(text).size());
        return game->CardsPlaying(&n, cards.data(), seat, forced);
    }
    int Pass(int seat) {
        CCard cards[MAX_PLAY_CARDS] = {};
        int n = PASS_COUNT;
        return game->CardsPlaying(&n, cards, seat, -1);
    }
    // A computer's (or the hosted user's) move; the cards made come back.
    int Auto(int seat, int* count, CCard* cards) {
        *count = 0;
        return game->CardsPlaying(count, cards, seat, -1);
    }

    Snapshot Snap() {
        return Snapshot{{Hand(0)->m_nCardsCount, Hand(1)->m_nCardsCount, Hand(2)->m_nCardsCount},
                        game->m_currentPlayCardsType,
                        game->m_currentPlayCardsCount,
                        game->m_currentPlayCardsValue,
                        game->m_nCurrentPlayer,
                        game->m_nCurrentLord,
                        game->m_PlayStepCount,
                        game->m_WinnerSeat,
                        game->m_CurrentMultipleCount,
                        game->Get_Score()};
    }

    std::unique_ptr<TestGame> game;
};

}  // namespace session_test
