// No round without a deal: bids, doubles, moves, the end check and leaving
// before anything was dealt are refused and change nothing, in memory or in
// the stored record, and the bottom cards are handed out only once dealt.
#include "test_facade_support.h"
#include "test_single_game_support.h"

namespace {

using ft::FacadeTest;
using ft::UserCoins;

// Everything a refused call must leave alone, as the screens can read it.
struct Seen {
    int coins, left, right, games, wins, exp, lord, player, multiple, end;
    int counts[3];
    bool operator==(const Seen&) const = default;
};

Seen Look() {
    return Seen{UserCoins(),
                ft::SeatCoins(SEAT_LEFT),
                ft::SeatCoins(SEAT_RIGHT),
                ddzProject::getPlayGameCount(0),
                ddzProject::getPlayGameCount(1),
                ddzProject::getExp(),
                ddzProject::CheckisDecideLord(),
                ddzProject::GetWhoCurrentPlay(),
                ddzProject::GetCurrentMultiples(),
                ddzProject::Session()->CheckisCurrentPlayEnd(),
                {ddzProject::GetCardsCount(0), ddzProject::GetCardsCount(1), ddzProject::GetCardsCount(2)}};
}

int UserPlay(const char* letters) {
    std::vector<CCard> cards = ft::Cards(letters);
    int n = static_cast<int>(cards.size());
    cards.resize(MAX_PLAY_CARDS);
    return ddzProject::PlayingCards(&n, cards.data(), SEAT_CENTER, -1);
}

int Pass() {
    CCard cards[MAX_PLAY_CARDS] = {};
    int n = PASS_COUNT;
    return ddzProject::PlayingCards(&n, cards, SEAT_CENTER, -1);
}

int ComputerMove(int seat) {
    CCard cards[MAX_PLAY_CARDS] = {};
    int n = 0;
    return ddzProject::PlayingCards(&n, cards, seat, -1);
}

// Every call a screen (or a fuzzer) could make of a round, each answer with
// what it must be while nothing is dealt.
void EveryRoundCallIsRefused() {
    const Seen before = Look();
    // The order a fuzzer found: bids that used to fix a landlord holding three
    // empty bottom cards, then an end check that settled the "won" round.
    EXPECT_EQ(ddzProject::GetGrabLandlordFrist(), 1);
    EXPECT_EQ(ddzProject::SetMyGrabLandlord(0), -1);
    EXPECT_EQ(ddzProject::GetAICallLord(SEAT_RIGHT), -1);
    EXPECT_EQ(ddzProject::GetAICallLord(SEAT_LEFT), -1);
    EXPECT_EQ(ddzProject::CheckCurrentPlayEnd(), -1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ddzProject::SetMyGrabLandlord(1), -1);
        EXPECT_EQ(ddzProject::GetAICallLord(SEAT_RIGHT), -1);
        EXPECT_EQ(ddzProject::GetAICallLord(SEAT_LEFT), -1);
    }
    EXPECT_EQ(ddzProject::SetMyGrabLandlord(2), -1) << "the user's double";
    for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(ddzProject::DecisionCallDouble(seat), -1) << seat;
    EXPECT_EQ(UserPlay("3"), -1);
    EXPECT_EQ(Pass(), -1);
    EXPECT_EQ(ComputerMove(SEAT_LEFT), -1);
    EXPECT_EQ(ComputerMove(SEAT_RIGHT), -1);
    EXPECT_EQ(ddzProject::CheckCurrentPlayEnd(), -1);
    EXPECT_EQ(ddzProject::CurrentPlayAbort(), -1) << "no round to leave";
    EXPECT_EQ(Look(), before);
    EXPECT_EQ(ddzProject::Session()->m_WinnerSeat, -1);
}

TEST_F(FacadeTest, BeforeTheFirstDealEveryRoundCallIsRefusedAndNothingIsSaved) {
    SetCoins(54321);
    const Seen before = Look();
    EveryRoundCallIsRefused();
    Relaunch();
    EXPECT_EQ(UserCoins(), 54321) << "nothing was settled or saved";
    EXPECT_EQ(ddzProject::getPlayGameCount(0), before.games);
    EXPECT_EQ(ddzProject::getExp(), before.exp);
}

TEST_F(FacadeTest, ARoundAfterTheRefusalsPlaysAsUsual) {
    EveryRoundCallIsRefused();
    Deal(1010);
    UserLandlord();
    EXPECT_EQ(ddzProject::GetCardsCount(SEAT_CENTER), 20);
    EXPECT_EQ(ddzProject::GetCardsCount(SEAT_LEFT), 17);
    EXPECT_EQ(ddzProject::SetMyGrabLandlord(2), 0) << "a double once dealt";
}

using session_test::Filler;
using session_test::SessionFixture;

TEST_F(SessionFixture, ALevelDealThatGaveNothingAllowsNoRound) {
    // An endgame id without a preset: the deal leaves every hand empty.
    game->m_GamePlayMode = 4120;
    game->NewGame();
    ASSERT_FALSE(game->HasDeal());
    const session_test::Snapshot before = Snap();
    EXPECT_EQ(game->SetmyGrabLord(1), -1);
    EXPECT_EQ(game->SetmyGrabLord(2), -1);
    EXPECT_EQ(game->DecisionCallDouble(0), -1);
    EXPECT_EQ(game->CheckisDecideLord(), 0);
    EXPECT_EQ(game->CheckisCurrentPlayEnd(), -1);
    EXPECT_EQ(game->CurrentPlayAbort(), -1);
    EXPECT_EQ(Snap(), before);
}

TEST_F(SessionFixture, BottomCardsAreHandedOutOnlyWhenDealtAndOnlyOnce) {
    struct Case {
        const char* name;
        int handCards;     // cards in every hand before
        bool realBottom;   // the bottom cards are three real cards
        int calls;         // DealingLord calls
        int landlordAfter; // the landlord's cards after
    };
    const Case cases[] = {
        {"dealt", 17, true, 1, 20},
        {"called twice", 17, true, 2, 20},
        {"a small level hand", 13, true, 2, 16},
        {"emptied bottom slots", 17, false, 1, 17},
        {"nothing dealt", 0, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->NewGame();
        const std::vector<CCard> filler = Filler(c.handCards);
        for (int seat = 0; seat < 3; ++seat) {
            if (c.handCards > 0) {
                SetHand(seat, filler);
            } else {
                Hand(seat)->NewGame();
                Hand(seat)->m_nCardsCount = 0;
                Hand(seat)->FlushCardsTable();
            }
        }
        // Cards no filler hand holds: the jokers and a 2.
        const CCard bottom[3] = {{CC_Joker, CV_SmallJoker}, {CC_Joker, CV_BigJoker}, {CC_Spade, CV_Two}};
        for (int i = 0; i < 3; ++i) game->m_LordCards[i] = c.realBottom ? bottom[i] : CCard{0, 0};
        game->m_nCurrentLord = SEAT_CENTER;
        for (int k = 0; k < c.calls; ++k) game->DealingLord();
        EXPECT_EQ(+Hand(SEAT_CENTER)->m_nCardsCount, c.landlordAfter);
        EXPECT_EQ(+Hand(SEAT_LEFT)->m_nCardsCount, c.handCards);
        CCard held[MAX_PLAY_CARDS] = {};
        const int n = Hand(SEAT_CENTER)->CopyCards(held);
        for (int i = 0; i < n; ++i) EXPECT_TRUE(IsCardValue(held[i].value)) << "slot " << i;
    }
}

}  // namespace
