// The session's round cycle: construction and start, the deal, bidding,
// doubling, moves with their refusals, the end of a trick and of the round.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

#include "session/ddz_project.h"
#include "test_single_game_support.h"

namespace session_test {
namespace {

using RoundTest = SessionFixture;

TEST_F(RoundTest, ConstructionWritesTheIdentifiersAndDefinedRoundState) {
    std::memset(g_deviceguid, 0, sizeof(g_deviceguid));
    TestGame fresh;
    EXPECT_STREQ(fresh.m_UserGUID, SingleGame::kUserGuid);
    EXPECT_STREQ(fresh.m_DeviceGUID, SingleGame::kDefaultDeviceGuid);
    EXPECT_EQ(fresh.m_nCurrentLord, -1);
    EXPECT_EQ(fresh.m_nCurrentPlayer, -1);
    EXPECT_EQ(fresh.m_WinnerSeat, -1);
    EXPECT_EQ(fresh.m_CurrentMultipleCount, 1);
    EXPECT_EQ(fresh.m_MultipleCount, 1);
    EXPECT_EQ(fresh.m_BombMultiCount, 1);
    EXPECT_EQ(fresh.m_GamePlayMode, PLAYMODE_NONE);
    // Before any deal no hand holds cards, and still nobody has won.
    EXPECT_EQ(fresh.CheckisCurrentPlayEnd(), -1);

    ASSERT_EQ(ddzProject::SetDeviceGuid("device"), 0);
    TestGame withDevice;
    EXPECT_EQ(std::strncmp(withDevice.m_DeviceGUID, g_deviceguid, sizeof(g_deviceguid)), 0);
    EXPECT_EQ(std::strlen(withDevice.m_DeviceGUID), 32u);
    std::memset(g_deviceguid, 0, sizeof(g_deviceguid));
}

// The constructor alone gives every round and account field its value: built
// over memory full of junk, the session reads as a table before its first deal.
TEST_F(RoundTest, ConstructionOverJunkLeavesNoFieldUnset) {
    alignas(SingleGame) unsigned char storage[sizeof(SingleGame)];
    std::memset(storage, 0x5A, sizeof storage);
    SingleGame* fresh = new (storage) SingleGame();
    const int32_t account[] = {fresh->m_BottomBaseScore, fresh->m_MultipleCount,    fresh->m_BombMultiCount,
                               fresh->m_springCount,     fresh->m_UnspringCount,    fresh->m_VerbScore,
                               fresh->m_LeftScoreCount,  fresh->m_LeftRemanderScore, fresh->m_CenterScoreCount,
                               fresh->m_RightScoreCount, fresh->m_RightRemanderScore};
    const int32_t expected[] = {0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < std::size(account); ++i) EXPECT_EQ(account[i], expected[i]) << "account field " << i;
    EXPECT_EQ(fresh->m_CenterRemanderScore, fresh->Get_Score());
    const int32_t round[] = {fresh->m_GrabFirstSeat,   fresh->m_GrabCount,        fresh->m_PlayStepCount,
                             fresh->m_CurrentMultipleCount, fresh->m_WinnerSeat,  fresh->m_TSOutCardType,
                             fresh->m_TSOutCardValue,  fresh->m_LeagueOutStep, fresh->m_LastCallSeat,
                             fresh->m_GrabTurns,       fresh->m_RefusedAutoMoves, fresh->m_nCurrentLord,
                             fresh->m_nCurrentPlayer,  fresh->m_currentPlayCardsType, fresh->m_current_laiziValue};
    const int32_t roundExpected[] = {-1, 0, 0, 1, -1, -1, -1, 0, -1, 0, 0, -1, -1, -1, 0};
    for (std::size_t i = 0; i < std::size(round); ++i) EXPECT_EQ(round[i], roundExpected[i]) << "round field " << i;
    EXPECT_EQ(+fresh->m_LeagueOutStepCount, 0);
    EXPECT_EQ(+fresh->m_LeagueOutRoundCount, 0);
    EXPECT_EQ(fresh->m_GamePlayMode, PLAYMODE_NONE);
    EXPECT_EQ(+fresh->m_TSDealsGiven, 0);
    for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(fresh->GetUserClassForFlags(seat)->m_nCardsCount, 0) << seat;
    fresh->~SingleGame();
}

TEST_F(RoundTest, InitGivesTheComputersTheirOpeningCoins) {
    for (int64_t clock = kClock; clock < kClock + 20; ++clock) {
        PinClock(clock);
        game->Init();
        EXPECT_EQ(game->m_GamePlayMode, PLAYMODE_NONE);
        EXPECT_GE(game->m_LeftRemanderScore, 80800);
        EXPECT_LE(game->m_LeftRemanderScore, 90799);
        EXPECT_GE(game->m_RightRemanderScore, 70030);
        EXPECT_LE(game->m_RightRemanderScore, 80029);
    }
}

TEST_F(RoundTest, NewGameDealsAndResetsTheRound) {
    ASSERT_EQ(game->SetGamePlayMode(PLAYMODE_ROOM1), 0);
    game->Set_Score(-50);
    game->m_CurrentMultipleCount = 8;
    game->m_WinnerSeat = 2;
    ASSERT_EQ(game->NewGame(), 0);
    EXPECT_EQ(game->Get_Score(), 0);  // negative coins are cleared at the deal
    EXPECT_EQ(game->m_nCurrentLord, -1);
    EXPECT_EQ(game->m_nCurrentPlayer, -1);
    EXPECT_EQ(game->m_currentPlayCardsType, -1);
    EXPECT_EQ(game->m_WinnerSeat, -1);
    EXPECT_EQ(game->m_CurrentMultipleCount, 1);
    EXPECT_EQ(game->m_GrabTurns, 0);
    EXPECT_EQ(game->m_LastCallSeat, -1);
    for (int seat = 0; seat < 3; ++seat) {
        EXPECT_EQ(Hand(seat)->m_nCardsCount, 17);
        EXPECT_EQ(+Hand(seat)->m_LastPlayValue, 1);
    }
    // Dealt but no landlord: no move is taken, not even the hosted user's.
    CCard cards[MAX_PLAY_CARDS] = {};
    int n = 0;
    for (int seat : {0, 1, 2, AUTO_PLAY_USER}) EXPECT_EQ(game->CardsPlaying(&n, cards, seat, -1), -1);
}

// ---- Bidding -------------------------------------------------------------------

struct BidCase {
    const char* name;
    std::vector<std::pair<int, bool>> bids;  // in order: seat, yes
    int decided;                             // CheckisDecideLord after the bids
    int lord;
    int multiple;
};

class BidCountingTest : public SessionFixture, public ::testing::WithParamInterface<BidCase> {};

TEST_P(BidCountingTest, TheLastYesIsLandlordWhenTheBiddingIsComplete) {
    const BidCase& c = GetParam();
    ASSERT_EQ(game->SetGamePlayMode(PLAYMODE_ROOM1), 0);
    game->NewGame();
    game->GetGrabLordFrist();
    for (const auto& [seat, yes] : c.bids) game->ApplyBid(seat, yes);
    EXPECT_EQ(game->CheckisDecideLord(), c.decided);
    EXPECT_EQ(game->m_nCurrentLord, c.lord);
    EXPECT_EQ(game->m_CurrentMultipleCount, c.multiple);
    if (c.lord != -1) {
        EXPECT_EQ(game->m_nCurrentPlayer, c.lord);
        EXPECT_EQ(Hand(c.lord)->m_nCardsCount, 20);  // the bottom cards
        EXPECT_EQ(game->m_MultipleCount, c.multiple);
        EXPECT_EQ(game->m_BottomBaseScore, 500);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, BidCountingTest,
    ::testing::Values(
        BidCase{"UserCallsNobodyGrabs", {{1, true}, {2, false}, {0, false}}, 1, 1, 2},
        BidCase{"NobodyCalls", {{1, false}, {2, false}, {0, false}}, -1, -1, 1},
        BidCase{"RightCallsAlone", {{1, false}, {2, true}, {0, false}}, 1, 2, 2},
        BidCase{"LeftCallsLast", {{1, false}, {2, false}, {0, true}}, 1, 0, 2},
        BidCase{"RightGrabsUserGivesUp", {{1, true}, {2, true}, {0, false}, {1, false}}, 1, 2, 4},
        BidCase{"UserGrabsBack", {{1, true}, {2, false}, {0, true}, {1, true}}, 1, 1, 8},
        BidCase{"ThreeBidsAfterAGrabAreNotEnough", {{1, true}, {2, true}, {0, false}}, 0, -1, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoundTest, OrdinaryDealComputersAlwaysCallOrGrab) {
    ASSERT_EQ(game->SetGamePlayMode(PLAYMODE_ROOM1), 0);

    // User passes: right and left call, the left is landlord after three bids.
    game->NewGame();
    game->m_TSWhoLord = -1;
    EXPECT_EQ(game->GetGrabLordFrist(), 1);
    EXPECT_EQ(game->SetmyGrabLord(0), -1);
    EXPECT_EQ(game->GetAICallLord(2), 1);
    EXPECT_EQ(game->GetAICallLord(0), 1);
    EXPECT_EQ(game->CheckisDecideLord(), 1);
    EXPECT_EQ(game->m_nCurrentLord, 0);
    EXPECT_EQ(game->m_CurrentMultipleCount, 4);

    // Bids after the landlord is fixed are not counted.
    const int bids = game->m_GrabCount;
    EXPECT_EQ(game->GetAICallLord(2), 0);
    EXPECT_EQ(game->SetmyGrabLord(1), 0);
    EXPECT_EQ(game->m_GrabCount, bids);
    EXPECT_EQ(game->m_CurrentMultipleCount, 4);

    // User calls, both grab, the user's fourth bid decides.
    for (const bool lastYes : {true, false}) {
        game->NewGame();
        game->m_TSWhoLord = -1;
        game->GetGrabLordFrist();
        EXPECT_EQ(game->SetmyGrabLord(1), -1);
        EXPECT_EQ(game->GetAICallLord(2), 1);
        EXPECT_EQ(game->GetAICallLord(0), 1);
        EXPECT_EQ(game->CheckisDecideLord(), 0);
        EXPECT_EQ(game->SetmyGrabLord(lastYes ? 1 : 0), lastYes ? 1 : 0);
        EXPECT_EQ(game->m_nCurrentLord, lastYes ? 1 : 0);
        EXPECT_EQ(game->m_CurrentMultipleCount, lastYes ? 16 : 8);
    }
}

TEST_F(RoundTest, NobodyCallsThenTheTableDealsAgain) {
    ASSERT_EQ(game->SetGamePlayMode(PLAYMODE_ROOM1), 0);
    game->NewGame();
    game->GetGrabLordFrist();
    game->ApplyBid(1, false);
    game->ApplyBid(2, false);
    game->ApplyBid(0, false);
    EXPECT_EQ(game->CheckisDecideLord(), -1);
    game->NewGame();
    EXPECT_EQ(game->CheckisDecideLord(), 0);
    EXPECT_EQ(game->m_GrabCount, 0);
    EXPECT_EQ(game->m_CurrentMultipleCount, 1);
    for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(Hand(seat)->m_nCardsCount, 17);
}

TEST_F(RoundTest, UnknownBidKindIsRefused) {
    ASSERT_EQ(game->SetGamePlayMode(PLAYMODE_ROOM1), 0);
    game->NewGame();
    game->GetGrabLordFrist();
    for (const int kind : {-1, 3, 99}) {
        EXPECT_EQ(game->SetmyGrabLord(kind), -1);
        EXPECT_EQ(game->m_GrabCount, 0);
        EXPECT_EQ(game->m_CurrentMultipleCount, 1);
    }
    // Computers are asked for seats 0 and 2 only.
    EXPECT_EQ(game->GetAICallLord(1), 0);
    EXPECT_EQ(game->GetAICallLord(3), 0);
    EXPECT_EQ(game->m_GrabCount, 0);
}

TEST_F(RoundTest, LeftScriptedDealLetsTheComputersWeighTheirHands) {
    ASSERT_EQ(game->SetGamePlayMode(PLAYMODE_ROOM1), 0);
    game->NewGame();
    game->m_TSWhoLord = 0;
    game->m_pTSOutCard = nullptr;
    SetHand(2, Cards("3 4 5 6 7 8 9 10 J Q K A 3 4 6 8 9"));  // weak: no bomb, no 2, no joker
    Hand(2)->m_CardsPower = 2;
    game->GetGrabLordFrist();
    game->SetmyGrabLord(0);
    EXPECT_EQ(game->GetAICallLord(2), 0);
    EXPECT_EQ(game->GetAICallLord(0), 1);  // the scripted computer always calls
    EXPECT_EQ(game->m_nCurrentLord, 0);
    EXPECT_EQ(game->m_CurrentMultipleCount, 2);
}

// ---- Doubling ------------------------------------------------------------------

TEST_F(RoundTest, DoublingDoublesTheMultipleOnEveryYes) {
    ASSERT_EQ(game->SetGamePlayMode(PLAYMODE_ROOM1), 0);
    game->NewGame();
    EXPECT_EQ(game->SetmyGrabLord(2), 1);
    EXPECT_EQ(game->m_CurrentMultipleCount, 2);
    // Doubles have no limit, but the multiple stops at the largest int.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(game->SetmyGrabLord(2), 1);
    EXPECT_EQ(game->m_CurrentMultipleCount, INT32_MAX);
    game->m_CurrentMultipleCount = 2;
    EXPECT_EQ(game->DecisionCallDouble(3), 0);
    EXPECT_EQ(game->DecisionCallDouble(-1), 0);
    EXPECT_EQ(game->m_CurrentMultipleCount, 2);

    // The scripted computer always doubles.
    game->m_TSWhoLord = 2;
    EXPECT_EQ(game->DecisionCallDouble(2), 1);
    EXPECT_EQ(game->m_CurrentMultipleCount, 4);

    // An ordinary deal doubles about half the time; each yes doubles.
    game->m_TSWhoLord = -1;
    int yes = 0;
    for (int64_t clock = kClock; clock < kClock + 200; ++clock) {
        PinClock(clock);
        const int before = game->m_CurrentMultipleCount = 1;
        const int answer = game->DecisionCallDouble(clock % 2 == 0 ? 0 : 2);
        EXPECT_EQ(game->m_CurrentMultipleCount, answer == 1 ? before * 2 : before);
        yes += answer;
    }
    EXPECT_GT(yes, 60);
    EXPECT_LT(yes, 140);
}

TEST_F(RoundTest, DoublingByTheHandWhenTheLeftComputerIsScripted) {
    StartRound(PLAYMODE_ROOM1, 0, 2, Filler(20), Filler(17), Filler(17));
    game->m_TSWhoLord = 0;
    // Two bombs and few small singles: the right farmer always doubles.
    SetHand(2, Cards("5 5 5 5 9 9 9 9 J Q K A 2 10 10 Q K"));
    ASSERT_GE(Hand(2)->tts_Bomb_num, 2);
    ASSERT_LE(Hand(2)->Get_small_one_card_shenyu(), 4);
    game->m_CurrentMultipleCount = 2;
    EXPECT_EQ(game->DecisionCallDouble(2), 1);
    EXPECT_EQ(game->m_CurrentMultipleCount, 4);
    // No bomb, no rocket, at most two 2s: never.
    SetHand(1, Cards("3 4 5 6 7 8 9 10 J Q K A 2 3 4 6 8"));
    for (int64_t clock = kClock; clock < kClock + 20; ++clock) {
        PinClock(clock);
        EXPECT_EQ(game->DecisionCallDouble(1), 0);
    }
    EXPECT_EQ(game->m_CurrentMultipleCount, 4);
}

// With the left computer scripted, the other seats double by their hands:
// the rocket and bombs, the small singles, the 2s, the wild cards and the
// strength, by round (with or without a wild value) and by role.
TEST_F(RoundTest, DoublingByTheHandByRoundAndRole) {
    enum Answer { kNever, kAlways, kOneInThree, kCoinToss };
    struct Case {
        const char* why;
        int wild;        // the round's wild value, 0 none
        bool landlord;   // the seat asked (2) is the landlord, else the user (1) is a farmer
        const char* hand;
        int power;       // the hand strength, -1 as analysed
        Answer answer;
    } cases[] = {
        {"landlord, rocket and bomb, few small singles", 0, true, "s B 5 5 5 5 J Q K", -1, kAlways},
        {"landlord, one bomb", 0, true, "5 5 5 5 J Q K", -1, kOneInThree},
        {"landlord, three 2s but no bomb", 0, true, "2 2 2 J Q K", -1, kNever},
        {"farmer, one bomb", 0, false, "5 5 5 5 J Q K", -1, kOneInThree},
        {"farmer, three 2s", 0, false, "2 2 2 J Q K", -1, kOneInThree},
        {"farmer, nothing", 0, false, "3 4 6 8 J Q K 2 2", -1, kNever},
        {"wild landlord, three wild cards", 9, true, "9 9 9 J Q K", -1, kAlways},
        {"wild landlord, strong, few small singles", 9, true, "J Q K A 2", 8, kOneInThree},
        {"wild landlord, strong, many small singles", 9, true, "3 4 6 7 8 10 10 10 J J J Q Q Q K K K A A A", 8, kNever},
        {"wild landlord, strength 7", 9, true, "J Q K A 2", 7, kNever},
        {"wild farmer, three bombs", 9, false, "3 3 3 3 5 5 5 5 7 7 7 7", -1, kAlways},
        {"wild farmer, strong, many small singles", 9, false, "3 4 6 7 8 10 10 10 J J J Q Q Q K K K A A A", 8, kOneInThree},
        {"wild farmer, strength 7", 9, false, "J Q K A 2", 7, kNever},
    };
    for (const Case& c : cases) {
        StartRound(PLAYMODE_ROOM1, 2, 1, Filler(17), Filler(17), Filler(20));
        game->m_TSWhoLord = 0;
        game->m_current_laiziValue = c.wild;
        const int seat = c.landlord ? 2 : 1;
        const std::vector<CCard> cards = Cards(c.hand);
        CCard buffer[MAX_PLAY_CARDS] = {};
        std::copy(cards.begin(), cards.end(), buffer);
        Hand(seat)->m_laiziValue = c.wild;
        ASSERT_EQ(Hand(seat)->SetCards(static_cast<int>(cards.size()), buffer), 0) << c.why;
        if (c.power >= 0) Hand(seat)->m_CardsPower = c.power;
        for (int64_t clock = kClock; clock < kClock + 12; ++clock) {
            PinClock(clock);
            const int r = GetMyRand();
            const bool expected = c.answer == kAlways || (c.answer == kOneInThree && r % 3 == 1) ||
                                  (c.answer == kCoinToss && (r & 1) != 0);
            PinClock(clock);
            game->m_CurrentMultipleCount = 1;
            EXPECT_EQ(game->DecisionCallDouble(seat), expected ? 1 : 0) << c.why << " at " << clock;
            EXPECT_EQ(game->m_CurrentMultipleCount, expected ? 2 : 1) << c.why;
        }
    }
}

// ---- Moves ---------------------------------------------------------------------

TEST_F(RoundTest, RefusedMovesChangeNothing) {
    StartRound(PLAYMODE_ROOM1, 1, 2, Filler(17), Cards("3 3 5 6 7 8 9 10 J Q K A 2 2 s B 4 4 4 4"), Filler(17));
    // The computers hold no 2, joker or bomb: they pass on the user's 2s and jokers.
    ASSERT_EQ(Play(1, "2"), CT_Single);  // the user leads a 2; seat 2 is to play
    ASSERT_EQ(Pass(2), CT_Single);
    ASSERT_EQ(game->m_nCurrentPlayer, 0);
    int n = 0;
    CCard cards[MAX_PLAY_CARDS] = {};
    const Snapshot before = Snap();
    EXPECT_EQ(Play(1, "5"), -1);                  // not the user's turn
    EXPECT_EQ(Pass(2), -1);                       // not seat 2's turn
    EXPECT_EQ(game->CardsPlaying(&n, cards, AUTO_PLAY_USER, -1), -1);  // hosting only on the user's turn
    EXPECT_EQ(game->CardsPlaying(&n, cards, 7, -1), -1);
    EXPECT_EQ(game->CardsPlaying(nullptr, cards, 0, -1), -1);
    EXPECT_EQ(game->CardsPlaying(&n, nullptr, 0, -1), -1);
    EXPECT_EQ(Snap(), before);

    // Seat 0 passes; now the user's plays are checked.
    ASSERT_EQ(Pass(0), 0);  // both others passed: free lead for the user
    ASSERT_EQ(Play(1, "s"), CT_Single);
    ASSERT_EQ(Pass(2), CT_Single);
    ASSERT_EQ(Pass(0), 0);
    ASSERT_EQ(Play(1, "B"), CT_Single);
    ASSERT_EQ(Pass(2), CT_Single);
    game->m_nCurrentPlayer = 1;  // let the user follow his own big joker
    const Snapshot mid = Snap();
    struct Bad {
        const char* why;
        std::vector<CCard> cards;
        int count;
    } bad[] = {
        {"a card the user does not hold", {{2, 6}}, 1},
        {"a card twice that is held once", {{0, 7}, {0, 7}}, 2},
        {"no cards", {{0, 7}}, 0},
        {"a negative count", {{0, 7}}, -3},
        {"more than a hand", std::vector<CCard>(21, CCard{0, 7}), 21},
        {"more than the hand holds", Cards("4 4 4 4 7 8 9 10 J Q K A 2 2 s B 3 5 7 9"), 20},
        {"lower value", {{1, 3}}, 1},
        {"another type", Cards("3 3"), 2},
        {"no play at all", Cards("7 9"), 2},
        {"a marked card", {{0, 1001}}, 1},
    };
    for (auto& b : bad) {
        std::vector<CCard> cards(b.cards);
        cards.resize(21);
        int count = b.count;
        EXPECT_EQ(game->CardsPlaying(&count, cards.data(), 1, -1), -1) << b.why;
        EXPECT_EQ(Snap(), mid) << b.why;
    }
    EXPECT_EQ(Play(1, "4 4 4 4"), CT_Bomb);
}

TEST_F(RoundTest, EqualValueIsRefusedAndAHigherOneStands) {
    // Every pair of the left can be beaten: it leads its single 3.
    StartRound(PLAYMODE_ROOM1, 0, 2, Cards("3 6 6 8 8 Q Q"), Cards("3 5 5 9 9 K K"), Filler(17));
    int n = 0;
    CCard cards[MAX_PLAY_CARDS] = {};
    ASSERT_EQ(Auto(0, &n, cards), CT_Single);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(cards[0].value, 3);
    EXPECT_EQ(Hand(0)->m_nCardsCount, 6);
    EXPECT_EQ(Play(1, "3"), -1);  // same value
    EXPECT_EQ(Play(1, "5 5"), -1);  // a pair on a single
    EXPECT_EQ(Play(1, "5"), CT_Single);
    EXPECT_EQ(game->m_currentPlayCardsValue, CGame_Base::CarculateCardsValue2(CT_Single, 1, 5));
    EXPECT_EQ(+Hand(1)->m_LastPlayValue, game->m_currentPlayCardsValue);
    EXPECT_EQ(Hand(1)->m_nCardsCount, 6);
}

TEST_F(RoundTest, TwoPassesAfterAPlayOpenAFreeLead) {
    StartRound(PLAYMODE_ROOM1, 1, 2, Filler(17), Cards("3 3 5 6 8 9 J Q K A 2 2 7 7 10 10 4 4 s B"), Filler(17));
    ASSERT_EQ(Play(1, "3 3"), CT_Double);
    int n = 0;
    CCard cards[MAX_PLAY_CARDS] = {};
    EXPECT_EQ(Auto(2, &n, cards), CT_Double);  // the right cannot follow yet: a pass
    EXPECT_EQ(n, PASS_COUNT);
    EXPECT_EQ(Hand(2)->m_LastCount, 0);
    EXPECT_EQ(+Hand(2)->m_LastPlayValue, 0);
    EXPECT_EQ(Auto(0, &n, cards), 0);  // second pass: a free lead
    EXPECT_EQ(game->m_currentPlayCardsType, -1);
    EXPECT_EQ(game->m_currentPlayCardsValue, 0);
    EXPECT_EQ(game->m_currentPlayCardsCount, 2);
    EXPECT_EQ(game->m_nCurrentPlayer, 1);
    EXPECT_EQ(game->m_PlayStepCount, 3);
    // A free lead takes any play, a pass included.
    EXPECT_EQ(Play(1, "5"), CT_Single);
}

TEST_F(RoundTest, ABombOnASingleRefreshesTheBombFactor) {
    StartRound(PLAYMODE_ROOM1, 0, 2, Cards("3 6 6 8 8 Q Q"), Cards("4 4 4 4 9 s B"), Filler(17));
    int n = 0;
    CCard cards[MAX_PLAY_CARDS] = {};
    ASSERT_EQ(Auto(0, &n, cards), CT_Single);
    EXPECT_EQ(Play(1, "4 4 4 4"), CT_Bomb);
    EXPECT_EQ(game->m_currentPlayCardsType, CT_Bomb);
    EXPECT_EQ(game->m_BombMultiCount, 2);
    EXPECT_EQ(game->m_MultipleCount, 2);
    ASSERT_EQ(Pass(2), CT_Bomb);
    ASSERT_EQ(Pass(0), 0);
    EXPECT_EQ(Play(1, "s B"), CT_KingBomb);
    EXPECT_EQ(game->m_BombMultiCount, 4);
    // Nothing answers the rocket: the computers pass without asking any rule.
    EXPECT_EQ(Auto(2, &n, cards), CT_KingBomb);
    EXPECT_EQ(n, PASS_COUNT);
}

// A computer's move comes back in the order the session's check puts it in
// (the table shows it, and re-faces its wild cards, in that order), not in
// the order the rule answered it: the landlord's triple with a single comes
// from the rule triple first.
TEST_F(RoundTest, AComputersMoveComesBackInCardOrder) {
    StartRound(PLAYMODE_ROOM1, 0, 2, Cards("3 5 5 5 K"), Cards("9"), Filler(17));
    int n = 0;
    CCard cards[MAX_PLAY_CARDS] = {};
    CCard answered[MAX_PLAY_CARDS] = {};
    int answeredCount = 0;
    ASSERT_EQ(game->AutoGetCards(0, -1, &answeredCount, answered), CT_Three1);
    ASSERT_EQ(answered[3].value, 3) << "the rule answers the kicker last";
    ASSERT_EQ(Auto(0, &n, cards), CT_Three1);
    ASSERT_EQ(n, 4);
    const int values[] = {3, 5, 5, 5};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cards[i].value, values[i]) << i;
    EXPECT_EQ(Hand(0)->m_nCardsCount, 1);
}

TEST_F(RoundTest, HostedUserPlaysOnlyOnTheUsersTurn) {
    StartRound(PLAYMODE_ROOM1, 1, 2, Filler(17), Cards("6 3 9 9 K"), Filler(17));
    int n = 0;
    CCard cards[MAX_PLAY_CARDS] = {};
    EXPECT_EQ(game->CardsPlaying(&n, cards, AUTO_PLAY_USER, -1), CT_Single);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(cards[0].value, 3);
    EXPECT_EQ(Hand(1)->m_nCardsCount, 4);
    EXPECT_EQ(game->m_nCurrentPlayer, 2);
    EXPECT_EQ(game->CardsPlaying(&n, cards, AUTO_PLAY_USER, -1), -1);
}

TEST_F(RoundTest, TheLastCardSettlesTheRoundOnce) {
    game->Set_Score(10000);
    StartRound(PLAYMODE_ROOM1, 1, 2, Filler(16), Cards("7"), Filler(17));
    const int plays = game->m_PlayCount;
    const int allPlays = game->m_AllPlayCount;
    EXPECT_EQ(Play(1, "7"), CT_Single);
    EXPECT_EQ(game->m_WinnerSeat, 1);
    EXPECT_EQ(+game->m_PlayCount, plays + 1);
    EXPECT_EQ(game->m_CenterScoreCount, 2000);
    EXPECT_EQ(game->CheckisCurrentPlayEnd(), 1);
    EXPECT_EQ(game->CheckisCurrentPlayEnd(), 1);
    EXPECT_EQ(+game->m_PlayCount, plays + 1);
    EXPECT_EQ(+game->m_AllPlayCount, allPlays + 1);
    EXPECT_EQ(game->Get_Score(), 10000 + 1900);
    // Once the round is won no move is taken.
    int n = 0;
    CCard cards[MAX_PLAY_CARDS] = {};
    EXPECT_EQ(game->CardsPlaying(&n, cards, 2, -1), -1);
}

TEST_F(RoundTest, NoWinnerWithoutALandlord) {
    StartRound(PLAYMODE_ROOM1, 1, 2, Filler(17), Filler(0), Filler(17));
    game->m_nCurrentLord = -1;
    EXPECT_EQ(game->CheckisCurrentPlayEnd(), -1);
    game->m_nCurrentLord = 1;
    EXPECT_EQ(game->CheckisCurrentPlayEnd(), 1);
}

// Whole rounds with the computers' current rules and the user hosted: every
// round ends with one empty hand, the cards are conserved, the turn passes one
// seat per move and the changes balance.
TEST_F(RoundTest, WholeRoundsEndAndConserveTheCards) {
    ASSERT_EQ(game->SetGamePlayMode(PLAYMODE_ROOM1), 0);
    for (int64_t clock = kClock; clock < kClock + 40; ++clock) {
        PinClock(clock);
        game->Set_Score(50000);
        game->NewGame();
        game->GetGrabLordFrist();
        game->SetmyGrabLord(clock % 2 == 0 ? 1 : 0);
        game->GetAICallLord(2);
        game->GetAICallLord(0);
        if (game->CheckisDecideLord() != 1) game->SetmyGrabLord(1);
        ASSERT_EQ(game->CheckisDecideLord(), 1);
        int played = 0;
        int moves = 0;
        while (game->CheckisCurrentPlayEnd() == -1) {
            ASSERT_LT(++moves, 200);
            const int seat = game->m_nCurrentPlayer;
            int n = 0;
            CCard cards[MAX_PLAY_CARDS] = {};
            const int answer = game->CardsPlaying(&n, cards, seat == 1 ? AUTO_PLAY_USER : seat, -1);
            ASSERT_NE(answer, -1);
            ASSERT_EQ(game->m_nCurrentPlayer, (seat + 1) % 3);
            if (n != PASS_COUNT) played += n;
            int held = 0;
            for (int s = 0; s < 3; ++s) held += Hand(s)->m_nCardsCount;
            ASSERT_EQ(held + played, 54);
        }
        int empty = 0;
        for (int s = 0; s < 3; ++s) empty += Hand(s)->m_nCardsCount == 0;
        EXPECT_EQ(empty, 1);
        EXPECT_GE(game->Get_Score(), 0);
        EXPECT_GE(game->m_LeftRemanderScore, 0);
        EXPECT_GE(game->m_RightRemanderScore, 0);
        EXPECT_EQ(game->m_LeftScoreCount + game->m_CenterScoreCount + game->m_RightScoreCount, 0);
    }
}

}  // namespace
}  // namespace session_test
