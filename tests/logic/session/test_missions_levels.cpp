// Endgame levels through the facade: selecting a level deals it with the user
// as landlord, leaving a level never costs a penalty (also right after a round
// in the highest room), the entry fee is stored at once, an id without a deal
// is refused before any fee, and the readers of a computer's wild play take
// plays longer than the user's hand.
#include <gtest/gtest.h>

#include <vector>

#include "test_facade_support.h"

namespace {

using LevelFacadeTest = ft::FacadeTest;

TEST_F(LevelFacadeTest, ALevelIsDealtWithTheUserLandlordAndLeading) {
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(4010), 0);
    ASSERT_EQ(ddzProject::NewGame(), 0);
    EXPECT_EQ(ddzProject::CheckisDecideLord(), SEAT_CENTER);
    EXPECT_EQ(ddzProject::GetWhoCurrentPlay(), SEAT_CENTER);
    EXPECT_EQ(ft::HandOf(SEAT_CENTER).size(), 16u);
    EXPECT_EQ(ft::HandOf(SEAT_LEFT).size(), 11u);
    EXPECT_EQ(ft::HandOf(SEAT_RIGHT).size(), 9u);
    // No bidding in a level.
    EXPECT_EQ(ddzProject::GetAICallLord(SEAT_RIGHT), 0);
    EXPECT_EQ(ddzProject::GetCurrentMultiples(), 1);
}

TEST_F(LevelFacadeTest, LeavingALevelNeverCostsAPenalty) {
    // First a round in the highest room, left after the bidding: that costs.
    SetCoins(700000);
    Deal(1040);
    UserLandlord();
    ASSERT_EQ(ddzProject::CurrentPlayAbort(), 0);
    ASSERT_LT(ft::UserCoins(), 700000);

    ASSERT_EQ(ddzProject::manager_OpenPlayMode(4030), 0);
    struct Case {
        int level;
        int fee;
        bool playFirst;  // the user makes a play before leaving
    };
    for (const Case c : {Case{4010, 0, false}, Case{4010, 0, true}, Case{4030, 500, false}, Case{4030, 500, true}}) {
        SCOPED_TRACE(c.level);
        const int before = ft::UserCoins();
        ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(c.level), 0);
        ASSERT_EQ(game_->m_GamePlayMode, c.level);
        ASSERT_EQ(ddzProject::NewGame(), 0);
        ASSERT_EQ(ddzProject::CheckisDecideLord(), SEAT_CENTER);
        if (c.playFirst) {
            ASSERT_GE(UserPlays(c.level == 4010 ? "4 4 4 4" : "3"), 0);
            ComputerMoves(SEAT_RIGHT);
        }
        ASSERT_EQ(ddzProject::CurrentPlayAbort(), 0);
        EXPECT_EQ(ft::UserCoins(), before - c.fee);
        Manager_Account account{};
        ASSERT_EQ(ddzProject::manager_GetPlayEndAccount(&account), 0);
        EXPECT_EQ(account.m_CenterScoreCount, 0);
    }
}

TEST_F(LevelFacadeTest, TheEntryFeeIsStoredAtOnce) {
    ASSERT_EQ(ddzProject::manager_OpenPlayMode(4030), 0);
    const int before = ft::UserCoins();
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(4030), 0);
    ASSERT_EQ(ddzProject::NewGame(), 0);
    // The process ends in the middle of the level: the next launch has the
    // fee taken.
    Relaunch();
    EXPECT_EQ(ft::UserCoins(), before - 500);
}

TEST_F(LevelFacadeTest, AnIdWithoutADealIsRefusedBeforeAnyFee) {
    SetCoins(600);
    for (const int mode : {4120, 4150, 4210}) {
        game_->SetOpenAndClosePlayMode(4030, 1);
        EXPECT_EQ(ddzProject::manager_SetCurrentPlayMode(mode), DDZ_FAIL) << mode;
        EXPECT_EQ(ft::UserCoins(), 600) << mode;
    }
    // 4110 has its deal although no screen offers it.
    ASSERT_EQ(ddzProject::manager_OpenPlayMode(4110), 0);
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(4110), 0);
    EXPECT_EQ(ft::UserCoins(), 100);
    ASSERT_EQ(ddzProject::NewGame(), 0);
    EXPECT_EQ(ddzProject::CheckisDecideLord(), SEAT_CENTER);
    EXPECT_EQ(ft::HandOf(SEAT_CENTER).size(), 15u);
}

TEST_F(LevelFacadeTest, AComputersWildPlayIsReadWhateverTheUserHolds) {
    Deal(8001);
    UserLandlord();
    game_->m_current_laiziValue = 9;
    SetHand(SEAT_CENTER, "3 4 5");
    // A computer's straight with a wild 9 standing for the 7: six cards while
    // the user holds three.
    std::vector<CCard> play = ft::Cards("3 4 5 6 8 9");
    std::vector<CCard> reading(MAX_PLAY_CARDS);
    EXPECT_EQ(ddzProject::ChangeLaiziCards(6, play.data(), CT_SingleS, reading.data()), 0);
    int readAsSeven = 0;
    for (int i = 0; i < 6; ++i) readAsSeven += reading[i].color == 5 && reading[i].value == 7;
    EXPECT_EQ(readAsSeven, 1);
    EXPECT_EQ(ddzProject::CheckingCardsOnlyCheckType(6, ft::Cards("4 5 6 7 8 9").data()), CT_SingleS);
    // Still 1 .. 20 cards.
    std::vector<CCard> many(24, CCard{0, 3});
    EXPECT_EQ(ddzProject::ChangeLaiziCards(21, many.data(), CT_SingleS, reading.data()), DDZ_FAIL);
    EXPECT_EQ(ddzProject::CheckingCardsOnlyCheckType(21, many.data()), DDZ_FAIL);
}

}  // namespace
