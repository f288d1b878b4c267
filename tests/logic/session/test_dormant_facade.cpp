// The dormant offers through the facade: an exchange and a card-counter
// activation are saved when they are made, and a refusal saves nothing.
#include "test_facade_support.h"

namespace {

using ft::FacadeTest;

TEST_F(FacadeTest, DormantExchangesAndCardCounterAreSavedWhenMade) {
    SetCoins(30000);
    EXPECT_EQ(ddzProject::manager_CheckAwardModeUsed(603), 0);  // 20000 coins for 100 coupons
    EXPECT_EQ(ddzProject::manager_CheckAwardModeUsed(601), 0);  // 5000 coins for a 1-day counter
    EXPECT_EQ(ddzProject::manager_CheckAwardModeUsed(602), DDZ_FAIL);
    EXPECT_EQ(ddzProject::manager_ExchangeNoteCard(3), DDZ_FAIL);
    EXPECT_EQ(ddzProject::manager_ExchangeNoteCard(1), 0);
    EXPECT_EQ(ddzProject::manager_GetNoteCardIsUsed(1), 0);

    // A refusal after the last save changes nothing that a relaunch reads.
    game_->m_GoldEye = 7;
    EXPECT_EQ(ddzProject::manager_CheckAwardModeUsed(604), DDZ_FAIL);
    Relaunch();
    UserInfo_st info{};
    ASSERT_EQ(ddzProject::manager_GetPlayerInfo(&info, SEAT_CENTER), 0);
    EXPECT_EQ(info.m_Score, 5000);
    EXPECT_EQ(info.m_Coupon, 100);
    EXPECT_EQ(info.m_NoteCard1, 0);
    EXPECT_EQ(info.m_GoldEye, 0);
    EXPECT_EQ(ddzProject::manager_GetNoteCardIsUsed(1), 0);
}

}  // namespace
