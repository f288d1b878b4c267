// Shared fixture of the facade tests: a fresh data folder per test, the clock
// pinned, the facade initialised on the folder, and helpers that stage a round
// (fixed hands after the bidding) the way a screen would then play it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "record/db_connection.h"
#include "session/ddz_project.h"
#include "session/single_game.h"
#include "test_card_text.h"

namespace ft {

constexpr int64_t kT0 = 1710072000;  // 2024-03-10 12:00:00 UTC
constexpr int kDefaultCoins = 100000;  // a new record's coins

using card_text::Cards;
using card_text::SameCards;

inline std::vector<CCard> HandOf(int seat) {
    CCard cards[MAX_PLAY_CARDS] = {};
    const int n = ddzProject::Session()->GetUserClassForFlags(seat)->CopyCards(cards);
    return std::vector<CCard>(cards, cards + n);
}

inline int UserCoins() {
    UserInfo_st info{};
    ddzProject::manager_GetPlayerInfo(&info, SEAT_CENTER);
    return info.m_Score;
}

inline int SeatCoins(int seat) {
    UserInfo_st info{};
    ddzProject::manager_GetPlayerInfo(&info, seat);
    return info.m_Score;
}

class FacadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        PinClock(kT0);
        char pattern[] = "/tmp/ddz-facade-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_EQ(ddzProject::Init(dir_.c_str()), 0);
        game_ = ddzProject::Session();
        ASSERT_NE(game_, nullptr);
    }
    void TearDown() override {
        ddzProject::UnInit();
        _MySqlitedb_Close(&g_ddzmanager_db);
        SetTempFloder(nullptr);
        UnpinClock();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // A second start on the same folder, as the next launch of the app.
    void Relaunch() {
        ASSERT_EQ(ddzProject::Init(dir_.c_str()), 0);
        game_ = ddzProject::Session();
    }

    // Sets the user's coins through the facade's coin entry.
    void SetCoins(int coins) {
        ASSERT_EQ(ddzProject::manager_DataEntryTryGold(static_cast<long>(coins) - UserCoins()), 0);
        ASSERT_EQ(UserCoins(), coins);
    }

    // Selects the mode and deals an ordinary round (any scripted computer of
    // the quota is dropped, so that both computers call and grab when asked).
    void Deal(int mode) {
        ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(mode), 0);
        ASSERT_EQ(ddzProject::NewGame(), 0);
        game_->m_TSWhoLord = -1;
        game_->m_pTSOutCard = nullptr;
        ASSERT_EQ(ddzProject::GetGrabLandlordFrist(), 1);
    }

    // The user calls, both computers grab, the user grabs again: the user is
    // landlord at multiple 16.
    void UserLandlord() {
        EXPECT_EQ(ddzProject::SetMyGrabLandlord(1), -1);
        EXPECT_EQ(ddzProject::GetAICallLord(SEAT_RIGHT), 1);
        EXPECT_EQ(ddzProject::GetAICallLord(SEAT_LEFT), 1);
        ASSERT_EQ(ddzProject::SetMyGrabLandlord(1), 0);
        ASSERT_EQ(ddzProject::CheckisDecideLord(), SEAT_CENTER);
        ASSERT_EQ(ddzProject::GetCurrentMultiples(), 16);
    }

    // The user passes, the right computer calls, the left grabs: the left
    // computer is landlord at multiple 4.
    void LeftLandlord() {
        EXPECT_EQ(ddzProject::SetMyGrabLandlord(0), -1);
        EXPECT_EQ(ddzProject::GetAICallLord(SEAT_RIGHT), 1);
        EXPECT_EQ(ddzProject::GetAICallLord(SEAT_LEFT), 1);
        ASSERT_EQ(ddzProject::CheckisDecideLord(), SEAT_LEFT);
        ASSERT_EQ(ddzProject::GetCurrentMultiples(), 4);
    }

    void SetHand(int seat, const std::string& letters) {
        const std::vector<CCard> cards = Cards(letters);
        ASSERT_EQ(game_->GetUserClassForFlags(seat)->SetCards(static_cast<int>(cards.size()), cards.data()), 0);
    }

    // The user's own play; answers the facade's answer.
    int UserPlays(const std::string& letters) {
        std::vector<CCard> cards = Cards(letters);
        cards.resize(MAX_PLAY_CARDS);
        int n = static_cast<int>(Cards(letters).size());
        return ddzProject::PlayingCards(&n, cards.data(), SEAT_CENTER, -1);
    }

    // A computer's move; answers the facade's answer, *count the cards shown.
    int ComputerMoves(int seat, int* count = nullptr) {
        CCard cards[MAX_PLAY_CARDS] = {};
        int n = 0;
        const int r = ddzProject::PlayingCards(&n, cards, seat, -1);
        if (count != nullptr) *count = n;
        return r;
    }

    std::string dir_;
    SingleGame* game_ = nullptr;
};

}  // namespace ft
