// Whole rounds through the facade with staged hands: bidding answers,
// doubling, the settlement read back through the round account (spring,
// anti-spring, bombs, the fee, a user who cannot pay), leaving a round, the
// one save at the end of a round and what a second start on the same folder
// finds.
#include "test_facade_support.h"

namespace {

using ft::FacadeTest;
using ft::HandOf;
using ft::SeatCoins;
using ft::UserCoins;

// Two farmers' hands of 17 cards with no bomb and no rocket.
constexpr char kWeakLeft[] = "3,3,4,4,5,5,6,6,7,7,8,8,9,9,10,10,J";
constexpr char kWeakRight[] = "J,J,Q,Q,K,K,A,A,2,2,8,9,10,Q,K,A,3";

struct Coins {
    int left, center, right;
};
Coins AllCoins() { return {SeatCoins(SEAT_LEFT), UserCoins(), SeatCoins(SEAT_RIGHT)}; }

Manager_Account Account() {
    Manager_Account a{};
    EXPECT_EQ(ddzProject::manager_GetPlayEndAccount(&a), 0);
    return a;
}

TEST_F(FacadeTest, BiddingAnswersThroughTheFacade) {
    struct Case {
        const char* name;
        int userFirst;   // the user's first bid
        int userSecond;  // the user's second bid, -1 none
        int landlord;
        int multiple;
    };
    const Case cases[] = {
        {"user passes, right calls, left grabs", 0, -1, SEAT_LEFT, 4},
        {"user calls, both grab, user grabs again", 1, 1, SEAT_CENTER, 16},
        {"user calls, both grab, user lets go", 1, 0, SEAT_LEFT, 8},
    };
    for (const Case& c : cases) {
        Deal(1010);
        EXPECT_EQ(ddzProject::SetMyGrabLandlord(c.userFirst), -1) << c.name;
        EXPECT_EQ(ddzProject::CheckisDecideLord(), -1) << c.name;
        EXPECT_EQ(ddzProject::GetAICallLord(SEAT_RIGHT), 1) << c.name;
        EXPECT_EQ(ddzProject::GetIsHaveCallLord(), SEAT_RIGHT) << c.name;
        const int third = ddzProject::GetAICallLord(SEAT_LEFT);
        EXPECT_EQ(third, 1) << c.name;
        if (c.userSecond != -1) {
            EXPECT_EQ(ddzProject::CheckisDecideLord(), -1) << c.name;
            EXPECT_EQ(ddzProject::SetMyGrabLandlord(c.userSecond), 0) << c.name;
        }
        EXPECT_EQ(ddzProject::CheckisDecideLord(), c.landlord) << c.name;
        EXPECT_EQ(ddzProject::GetCurrentMultiples(), c.multiple) << c.name;
        EXPECT_EQ(ddzProject::GetWhoCurrentPlay(), c.landlord) << c.name;
        EXPECT_EQ(ddzProject::GetCardsCount(c.landlord), 20) << c.name;
        // Bids once the landlord is fixed are not counted.
        EXPECT_EQ(ddzProject::GetAICallLord(SEAT_RIGHT), 0) << c.name;
        EXPECT_EQ(ddzProject::SetMyGrabLandlord(1), 0) << c.name;
        EXPECT_EQ(ddzProject::GetCurrentMultiples(), c.multiple) << c.name;
    }
}

TEST_F(FacadeTest, DoublesMultiplyTheStakeAtAnyTime) {
    Deal(1010);
    LeftLandlord();
    EXPECT_EQ(ddzProject::SetMyGrabLandlord(2), 0);
    EXPECT_EQ(ddzProject::GetCurrentMultiples(), 8);
    int expected = 8;
    for (int seat : {SEAT_LEFT, SEAT_RIGHT}) {
        const int d = ddzProject::DecisionCallDouble(seat);
        ASSERT_TRUE(d == 0 || d == 1) << d;
        if (d == 1) expected *= 2;
        EXPECT_EQ(ddzProject::GetCurrentMultiples(), expected);
    }
    EXPECT_EQ(ddzProject::DecisionCallDouble(7), 0);
    EXPECT_EQ(ddzProject::GetCurrentMultiples(), expected);
}

// The user as landlord at multiple 16 goes out while both farmers still hold
// their 17 cards: a spring. Between the user's plays the farmers pass.
TEST_F(FacadeTest, UserLandlordSprings) {
    struct Case {
        const char* name;
        const char* hand;
        std::vector<std::string> plays;
        std::vector<int> types;
        int bombFactor, fee, change;  // the user's change; each farmer's is half of it, lost
    };
    const Case cases[] = {
        // 500 x 16 x spring 2 = 16000, fee 1600.
        {"one straight", "3,4,5,6,7", {"3,4,5,6,7"}, {CT_SingleS}, 1, 1600, 32000},
        // 500 x 16 x bombs 4 x spring 2 = 64000, fee 6400.
        {"a bomb and the rocket", "4,4,4,4,N,M", {"4,4,4,4", "N,M"}, {CT_Bomb, CT_KingBomb}, 4, 6400, 128000},
    };
    int games = 0;
    for (const Case& c : cases) {
        SetCoins(ft::kDefaultCoins);
        Deal(1010);
        UserLandlord();
        SetHand(SEAT_CENTER, c.hand);
        SetHand(SEAT_LEFT, kWeakLeft);
        SetHand(SEAT_RIGHT, kWeakRight);
        const Coins before = AllCoins();
        for (std::size_t i = 0; i < c.plays.size(); ++i) {
            if (i > 0) {
                int shown = 0;
                EXPECT_EQ(ComputerMoves(SEAT_RIGHT, &shown), 0) << c.name;  // nothing beats it
                EXPECT_EQ(shown, PASS_COUNT) << c.name;
                EXPECT_EQ(ComputerMoves(SEAT_LEFT, &shown), 0) << c.name;
                EXPECT_EQ(ddzProject::GetMyCurrentMustOutCards(), 0) << c.name;  // a free lead
            }
            ASSERT_EQ(UserPlays(c.plays[i]), c.types[i]) << c.name;
        }
        ASSERT_EQ(ddzProject::CheckCurrentPlayEnd(), SEAT_CENTER) << c.name;
        ++games;

        const Manager_Account a = Account();
        EXPECT_EQ(a.m_BottomBaseScore, 500) << c.name;
        EXPECT_EQ(a.m_MultipleCount, 16) << c.name;
        EXPECT_EQ(a.m_BombMultiCount, c.bombFactor) << c.name;
        EXPECT_EQ(a.m_springCount, 2) << c.name;
        EXPECT_EQ(a.m_UnspringCount, 1) << c.name;
        EXPECT_EQ(a.m_VerbScore, c.fee) << c.name;
        EXPECT_EQ(a.m_CenterScoreCount, c.change) << c.name;
        EXPECT_EQ(a.m_LeftScoreCount, -c.change / 2) << c.name;
        EXPECT_EQ(a.m_RightScoreCount, -c.change / 2) << c.name;
        EXPECT_EQ(a.m_CenterRemanderScore, before.center + c.change - c.fee) << c.name;
        EXPECT_EQ(a.m_LeftRemanderScore, std::max(0, before.left - c.change / 2 - c.fee)) << c.name;
        EXPECT_EQ(a.m_RightRemanderScore, std::max(0, before.right - c.change / 2 - c.fee)) << c.name;
        EXPECT_EQ(UserCoins(), before.center + c.change - c.fee) << c.name;
        EXPECT_EQ(a.m_PlayCount, games) << c.name;
        EXPECT_EQ(a.m_AllPlayCount, games) << c.name;
        EXPECT_EQ(a.m_WinCount, games) << c.name;
        EXPECT_EQ(a.m_AllWinCount, games) << c.name;
        EXPECT_EQ(a.m_HighRoomWinCount, 0) << c.name;
        EXPECT_EQ(ddzProject::getExp(), 2 * games) << c.name;
    }
}

TEST_F(FacadeTest, FarmerWinsAfterTheLandlordsOnlyPlay) {
    Deal(1010);
    LeftLandlord();
    SetHand(SEAT_LEFT, "3,5");
    SetHand(SEAT_CENTER, "2");
    const Coins before = AllCoins();
    int shown = 0;
    ASSERT_EQ(ComputerMoves(SEAT_LEFT, &shown), CT_Single);
    ASSERT_EQ(shown, 1);
    ASSERT_EQ(UserPlays("2"), CT_Single);
    ASSERT_EQ(ddzProject::CheckCurrentPlayEnd(), SEAT_CENTER);

    // Anti-spring: 500 x 4 x 2 = 4000, fee 400; the landlord pays both farmers.
    const Manager_Account a = Account();
    EXPECT_EQ(a.m_springCount, 2);
    EXPECT_EQ(a.m_VerbScore, 400);
    EXPECT_EQ(a.m_LeftScoreCount, -8000);
    EXPECT_EQ(a.m_CenterScoreCount, 4000);
    EXPECT_EQ(a.m_RightScoreCount, 4000);
    EXPECT_EQ(UserCoins(), before.center + 3600);
    EXPECT_EQ(a.m_RightRemanderScore, before.right + 3600);
    EXPECT_EQ(a.m_LeftRemanderScore, std::max(0, before.left - 8400));
    EXPECT_EQ(a.m_WinCount, 1);
}

// A computer's move stands in full, but only real cards go back to the
// screen: the count shown stops before the first card that is none (here a
// substitute of colour 5 leading the computer's hand).
TEST_F(FacadeTest, AComputersMoveShowsOnlyRealCards) {
    Deal(1010);
    LeftLandlord();
    const CCard hand[] = {CCard{5, 3}, CCard{0, 9}, CCard{1, 9}, CCard{0, 12}};
    ASSERT_EQ(game_->GetUserClassForFlags(SEAT_LEFT)->SetCards(4, hand), 0);
    CCard cards[MAX_PLAY_CARDS] = {};
    int n = 0;
    ASSERT_EQ(ddzProject::PlayingCards(&n, cards, SEAT_LEFT, -1), CT_Single);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(cards[0].color, 5);
    EXPECT_EQ(ddzProject::GetCardsCount(SEAT_LEFT), 3);  // the hand lost the card all the same
    EXPECT_EQ(ddzProject::GetWhoCurrentPlay(), SEAT_CENTER);
}

TEST_F(FacadeTest, AUserWhoCannotPayLosesWhatHeHas) {
    // The left computer leads its only card: spring, 500 x 4 x 2 = 4000, fee
    // 400, halved to 200 because the user cannot pay.
    struct Case {
        int coins;
        int user, left, right;  // changes
    };
    const Case cases[] = {
        {300, -300, 600, -300},
        {1, -1, 1, 1},
        {0, -1, 1, 1},
        {4399, -4399, 8798, -4399},
    };
    for (const Case& c : cases) {
        SetCoins(c.coins);
        Deal(1010);
        LeftLandlord();
        SetHand(SEAT_LEFT, "3");
        const Coins before = AllCoins();
        ASSERT_EQ(ComputerMoves(SEAT_LEFT), CT_Single) << c.coins;
        ASSERT_EQ(ddzProject::CheckCurrentPlayEnd(), SEAT_LEFT) << c.coins;
        const Manager_Account a = Account();
        EXPECT_EQ(a.m_CenterScoreCount, c.user) << c.coins;
        EXPECT_EQ(a.m_LeftScoreCount, c.left) << c.coins;
        EXPECT_EQ(a.m_RightScoreCount, c.right) << c.coins;
        EXPECT_EQ(UserCoins(), 0) << c.coins;
        EXPECT_EQ(a.m_CenterRemanderScore, 0) << c.coins;
        EXPECT_EQ(a.m_LeftRemanderScore, before.left + c.left - 200) << c.coins;
        EXPECT_EQ(a.m_RightRemanderScore, std::max(0, before.right + c.right - 200)) << c.coins;
    }
}

TEST_F(FacadeTest, LeavingARoundCostsThreeOrSixTimesTheStakeAndIsSaved) {
    struct Case {
        const char* name;
        int mode;
        bool userLandlord;  // else leave during the bidding
        int coins;
        int loss;           // the user's coin change
        int gain;           // each computer's
    };
    const Case cases[] = {
        {"during the bidding in 1020", 1020, false, 10000, -3000, 1500},   // 1000 x 3
        {"as landlord at 16 in 1010", 1010, true, 50000, -48000, 24000},    // 500 x 16 x 6
        {"as landlord without the coins", 1010, true, 5000, -48000, 24000},  // coins to 0
    };
    int games = 0;
    for (const Case& c : cases) {
        SetCoins(c.coins);
        Deal(c.mode);
        if (c.userLandlord) UserLandlord();
        const Coins before = AllCoins();
        EXPECT_EQ(ddzProject::CurrentPlayAbort(), 0) << c.name;
        ++games;
        const Manager_Account a = Account();
        EXPECT_EQ(a.m_CenterScoreCount, c.loss) << c.name;
        EXPECT_EQ(a.m_LeftScoreCount, c.gain) << c.name;
        EXPECT_EQ(a.m_RightScoreCount, c.gain) << c.name;
        EXPECT_EQ(a.m_VerbScore, 0) << c.name;
        const int coins = std::max(0, c.coins + c.loss);
        EXPECT_EQ(UserCoins(), coins) << c.name;
        EXPECT_EQ(a.m_LeftRemanderScore, before.left + c.gain) << c.name;
        EXPECT_EQ(a.m_PlayCount, games) << c.name;
        EXPECT_EQ(a.m_WinCount, 0) << c.name;

        // The next launch finds the penalty stored.
        Relaunch();
        EXPECT_EQ(UserCoins(), coins) << c.name;
        EXPECT_EQ(ddzProject::getPlayGameCount(0), games) << c.name;
    }
}

TEST_F(FacadeTest, LeavingAfterTheLastCardChangesNothing) {
    Deal(1010);
    UserLandlord();
    SetHand(SEAT_CENTER, "3,4,5,6,7");
    ASSERT_EQ(UserPlays("3,4,5,6,7"), CT_SingleS);
    ASSERT_EQ(ddzProject::CheckCurrentPlayEnd(), SEAT_CENTER);
    const Manager_Account settled = Account();
    const int coins = UserCoins();
    EXPECT_EQ(ddzProject::CurrentPlayAbort(), 0);
    const Manager_Account after = Account();
    EXPECT_EQ(std::memcmp(&settled, &after, sizeof settled), 0);
    EXPECT_EQ(UserCoins(), coins);
}

TEST_F(FacadeTest, BeforeTheFirstDealNothingEndsAndLeavingIsRefused) {
    EXPECT_EQ(ddzProject::CheckCurrentPlayEnd(), -1);
    EXPECT_EQ(g_ddzsaveonend, 0);
    EXPECT_EQ(ddzProject::CurrentPlayAbort(), -1);
    const Manager_Account a = Account();
    // No round was dealt: nothing charged, the account as a new round has it.
    EXPECT_EQ(a.m_MultipleCount, 1);
    EXPECT_EQ(a.m_BombMultiCount, 1);
    EXPECT_EQ(a.m_springCount, 1);
    EXPECT_EQ(a.m_CenterScoreCount, 0);
    EXPECT_EQ(UserCoins(), ft::kDefaultCoins);
}

TEST_F(FacadeTest, TheEndOfARoundIsSavedOncePerRound) {
    Deal(1010);
    EXPECT_EQ(g_ddzsaveonend, 1);
    UserLandlord();
    SetHand(SEAT_CENTER, "3,4,5,6,7");
    ASSERT_EQ(UserPlays("3,4,5,6,7"), CT_SingleS);
    const int coins = UserCoins();
    ASSERT_EQ(ddzProject::CheckCurrentPlayEnd(), SEAT_CENTER);
    EXPECT_EQ(g_ddzsaveonend, 0);
    // Changes after the first poll are not saved by later polls.
    game_->m_Grade = 999;
    EXPECT_EQ(ddzProject::CheckCurrentPlayEnd(), SEAT_CENTER);
    EXPECT_EQ(ddzProject::CheckCurrentPlayEnd(), SEAT_CENTER);
    Relaunch();
    EXPECT_EQ(UserCoins(), coins);
    EXPECT_EQ(ddzProject::getExp(), 2);
    EXPECT_EQ(ddzProject::getPlayGameCount(0), 1);
    EXPECT_EQ(ddzProject::getPlayGameCount(1), 1);

    // The next round's end is saved again.
    Deal(1010);
    LeftLandlord();
    SetHand(SEAT_LEFT, "3");
    ASSERT_EQ(ComputerMoves(SEAT_LEFT), CT_Single);
    ASSERT_EQ(ddzProject::CheckCurrentPlayEnd(), SEAT_LEFT);
    const int afterLoss = UserCoins();
    Relaunch();
    EXPECT_EQ(UserCoins(), afterLoss);
    EXPECT_EQ(ddzProject::getPlayGameCount(0), 2);
    EXPECT_EQ(ddzProject::getPlayGameCount(1), 1);
    EXPECT_EQ(ddzProject::getExp(), 3);
}

TEST_F(FacadeTest, HandViewsFollowTheDealAndEveryMove) {
    CCard* views[3] = {};
    ASSERT_EQ(ddzProject::GetCards(&views[0], &views[1], &views[2]), 0);
    CCard* const first[3] = {views[0], views[1], views[2]};
    Deal(1010);
    ASSERT_EQ(ddzProject::GetCards(&views[0], &views[1], &views[2]), 0);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(views[s], first[s]);  // the same arrays for the life of the process
        ASSERT_EQ(ddzProject::GetCardsCount(s), 17);
        const std::vector<CCard> shown(views[s], views[s] + 17);
        EXPECT_TRUE(ft::SameCards(shown, HandOf(s))) << s;
    }
    CCard* bottom = nullptr;
    ASSERT_EQ(ddzProject::GetLandlordCards(&bottom), 0);
    ASSERT_NE(bottom, nullptr);

    LeftLandlord();
    // The bottom cards went to the landlord, and the view shows them.
    EXPECT_TRUE(ft::SameCards(std::vector<CCard>(first[0], first[0] + 20), HandOf(SEAT_LEFT)));
    int shown = 0;
    ASSERT_GT(ComputerMoves(SEAT_LEFT, &shown), 0);  // a landlord's free lead is a play
    ASSERT_GT(shown, 0);
    EXPECT_EQ(ddzProject::GetCardsCount(SEAT_LEFT), 20 - shown);
    EXPECT_TRUE(ft::SameCards(std::vector<CCard>(first[0], first[0] + 20 - shown), HandOf(SEAT_LEFT)));
    // Every slot after a view's cards is empty: after the move, after a hand
    // set under the facade shrinks or grows, and after the next deal.
    auto tailEmpty = [&](int seat) {
        const int n = ddzProject::GetCardsCount(seat);
        for (int i = n; i < MAX_PLAY_CARDS; ++i) {
            if (first[seat][i].color != 0 || first[seat][i].value != 0) return false;
        }
        return true;
    };
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(tailEmpty(s)) << s;
    SetHand(SEAT_RIGHT, "3");
    ASSERT_EQ(ddzProject::GetCards(&views[0], &views[1], &views[2]), 0);
    EXPECT_TRUE(ft::SameCards(std::vector<CCard>(first[2], first[2] + 1), HandOf(SEAT_RIGHT)));
    EXPECT_TRUE(tailEmpty(SEAT_RIGHT));
    SetHand(SEAT_RIGHT, "3,4,5,6,7,8,9");
    ASSERT_EQ(ddzProject::GetCards(&views[0], &views[1], &views[2]), 0);
    EXPECT_TRUE(ft::SameCards(std::vector<CCard>(first[2], first[2] + 7), HandOf(SEAT_RIGHT)));
    EXPECT_TRUE(tailEmpty(SEAT_RIGHT));

    // The two computers' cards by value.
    int table[18] = {};
    ASSERT_EQ(ddzProject::GetMyCurrentCardsTable(table), 0);
    int total = 0;
    for (int v = 0; v < 18; ++v) total += table[v];
    EXPECT_EQ(total, ddzProject::GetCardsCount(SEAT_LEFT) + ddzProject::GetCardsCount(SEAT_RIGHT));
}

TEST_F(FacadeTest, HintsAndTheCompletionOfATouchedSelection) {
    Deal(1010);
    UserLandlord();
    SetHand(SEAT_CENTER, "3,3,4,5,6,7,9,9");
    // The touched 3 of hearts and 5 grow into the straight 3..7; the 3 keeps
    // the colour the user touched.
    std::vector<CCard> selection = {CCard{1, 3}, CCard{0, 5}};
    selection.resize(MAX_PLAY_CARDS);
    int n = 2;
    ASSERT_EQ(ddzProject::CardsPrompt(&n, selection.data()), CT_SingleS);
    ASSERT_EQ(n, 5);
    bool touchedThree = false;
    for (int i = 0; i < n; ++i) touchedThree = touchedThree || (selection[i].value == 3 && selection[i].color == 1);
    EXPECT_TRUE(touchedThree);
    EXPECT_EQ(ddzProject::CheckingCards(n, selection.data()), CT_SingleS);

    // A selection that completes into nothing stays as it was.
    std::vector<CCard> lone = {CCard{0, 9}, CCard{0, 7}};
    n = 2;
    EXPECT_EQ(ddzProject::CardsPrompt(&n, lone.data()), -1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(lone[0].value, 9);

    // The hint offers a play the table takes; counting alone writes nothing.
    CCard hint[MAX_PLAY_CARDS] = {};
    const int k = ddzProject::MyCurrentCardsPrompt(hint, 0);
    ASSERT_GT(k, 0);
    EXPECT_GT(ddzProject::CheckingCards(k, hint), 0);
    CCard untouched[MAX_PLAY_CARDS] = {};
    EXPECT_GT(ddzProject::MyCurrentCardsPrompt(untouched, 1), 0);
    EXPECT_EQ(untouched[0].value, 0);
}

TEST_F(FacadeTest, PlayerInformationPerSeat) {
    Deal(1010);
    const Manager_Account a = Account();
    struct Case {
        int seat;
        int coins;
    };
    const Case cases[] = {
        {SEAT_LEFT, a.m_LeftRemanderScore}, {SEAT_RIGHT, a.m_RightRemanderScore}, {5, a.m_RightRemanderScore},
        {-1, a.m_RightRemanderScore},       {SEAT_CENTER, ft::kDefaultCoins},
    };
    for (const Case& c : cases) {
        UserInfo_st info;
        std::memset(&info, 0x11, sizeof info);
        info.m_AwardsTickets = 77;
        ASSERT_EQ(ddzProject::manager_GetPlayerInfo(&info, c.seat), 0) << c.seat;
        EXPECT_EQ(info.m_Score, c.coins) << c.seat;
        EXPECT_EQ(info.m_Reserved[0], 0x11) << c.seat;  // never written
        EXPECT_STREQ(info.m_DeviceGUID, "BE8986E076CF6BA9F9A4B51E15760666") << c.seat;
        if (c.seat == SEAT_CENTER) {
            EXPECT_EQ(info.m_AwardsTickets, game_->Get_AwardsTickets());
            EXPECT_EQ(info.m_Coupon, game_->Get_Coupon());
        } else {
            EXPECT_EQ(info.m_AwardsTickets, 77) << c.seat;
            EXPECT_EQ(info.m_Grade, 0) << c.seat;
            EXPECT_EQ(info.m_GoldEye, 0) << c.seat;
        }
    }
}

}  // namespace
