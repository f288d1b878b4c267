// The endgame levels' deals: each level deals exactly its fixed hands, every
// time, with the user as landlord at once holding the bottom cards, no
// scripted computer and no wild value; an endgame id without a deal empties
// the hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "session/single_game.h"
#include "../session/test_card_text.h"

namespace {

using card_text::Cards;

// One level's row, each field a card text that Cards parses. The user's cards and the bottom stay
// apart because a level shows both: 4010 lists 13 cards and a bottom of three, and the dealt hand
// must hold 16.
struct LevelDeal {
    int mode;
    const char* left;
    const char* user;  // before the bottom cards
    const char* right;
    const char* bottom;
};

// The values each seat must hold after the deal (order does not matter).
const LevelDeal kDeals[] = {
    {4010, "2 A K Q J 10 9 8 7 6 5", "10 10 9 8 7 6 5 4 4 4 4 3 3", "B s K K Q Q J J 10", "2 2 2"},
    {4020, "B A A A 8 6 5", "J J 10 10 9 9 9 8 8 7 7 7 6", "2 2 A K Q J 10 9 8 7 6 5 4 3", "s 2 2"},
    {4030, "B K K K 7 7", "K Q J 10 9 9 9 8 8 8 7 6 5 4 4 4 3", "2 2 Q Q Q J J J 10 10 10 9 8 7 6 5 4", "A A A"},
    {4040, "B s K K K 9 7", "A A K Q J 10 9 8 8 6 3 3 3", "Q Q Q J 10 9 8 7 4 4", "2 2 A"},
    {4050, "B K K Q J 10 9 6 6 6", "2 A A K J 10 9 8 7 7 6 5 4 3 3 3", "A A K Q J 10 9 8 7", "2 2 2"},
    {4060, "A A A 6 6 5 5", "Q J 10 9 8 7 7 7", "B 2 2 A K Q J 10 10 9 9 8 7 6 4", "2 2 K"},
    {4070, "A A K K K Q Q Q J J J 6 5 5 4 4 3", "10 10 10 9 9 9 8 8 7 6 5 4 3", "B K Q", "2 A A"},
    {4080, "2 A K Q J 10 9 8 6 6", "K Q J 10 9 8 7 7 7 6 5 5 5 4", "B 9 9 7", "s 2 K"},
    {4090, "2 A 8 8 8 5 5", "Q J 10 9 8 7 6 6 6 5 5", "2 A K K K Q J 10 9 6 4 4 3 3 3", "2 Q Q"},
    {4100, "2 A A K K Q Q 10 10 10 9 8 8 8 7 6", "s 2 2 2 K K Q Q J J 10 9 8 7 7 6", "B J 9 9 7 6 6 5 5 5 4 4 4 3 3 3",
     "5 4 3"},
    {4110, "4", "A A A J J 7 6 5 5 4 4 3", "B s J J 10 10 10", "3 3 3"},
};

// Drops the colours and sorts, so two hands compare equal when they hold the same values equally
// often. "2 2 A" becomes 14, 15, 15 whatever order the deal used.
std::vector<int> Values(const std::vector<CCard>& cards) {
    std::vector<int> v;
    for (const CCard& c : cards) v.push_back(c.value);
    std::sort(v.begin(), v.end());
    return v;
}

// CopyCards returns how many cards it wrote, and only that many are kept, so the zeroed rest of
// the buffer never counts as cards.
std::vector<CCard> HandCards(const PlayingCards* hand) {
    CCard cards[MAX_PLAY_CARDS] = {};
    const int n = hand->CopyCards(cards);
    return std::vector<CCard>(cards, cards + n);
}

// Colour and value must both match, which Values cannot tell.
bool HasCard(const std::vector<CCard>& cards, CCard c) {
    return std::any_of(cards.begin(), cards.end(), [c](CCard x) { return x.color == c.color && x.value == c.value; });
}

class CrackDealTest : public ::testing::Test {
protected:
    void SetUp() override {
        PinClock(1767225600);
        game.Init();
    }
    // Runs even after a failed expectation, so the pinned time does not leak into later tests of
    // the same process.
    void TearDown() override { UnpinClock(); }
    // The mode has to be set before NewGame, which deals by it. One game serves several deals in a
    // test, so each deal starts from what the previous one left.
    void Deal(int mode) {
        game.m_GamePlayMode = mode;
        game.NewGame();
    }
    SingleGame game;
};

TEST_F(CrackDealTest, EveryLevelDealsItsHandsWithTheUserLandlordAtOnce) {
    for (const LevelDeal& d : kDeals) {
        SCOPED_TRACE(d.mode);
        // A scripted room round first: the level must clear its plan.
        game.m_TSWhoLord = 2;
        // With the seat at 2 beforehand, the -1 expected after the deal must come from NewGame and
        // not from an untouched default.
        game.m_pTSOutCard = game.m_TSMustWinCard.plordOutcard;
        Deal(d.mode);
        EXPECT_EQ(game.m_TSWhoLord, -1);
        EXPECT_EQ(game.m_pTSOutCard, nullptr);
        EXPECT_EQ(game.m_current_laiziValue, 0);
        EXPECT_EQ(game.m_nCurrentLord, 1);
        EXPECT_EQ(game.m_nCurrentPlayer, 1);

        // These are copies, so they still hold the first deal when the replay below overwrites the
        // game's hands.
        const std::vector<CCard> left = HandCards(game.pLeftCards);
        const std::vector<CCard> user = HandCards(game.pCenterCards);
        const std::vector<CCard> right = HandCards(game.pRightCards);
        const std::vector<CCard> bottom(game.m_LordCards, game.m_LordCards + 3);
        std::vector<CCard> userWithBottom = Cards(d.user);
        for (const CCard& c : Cards(d.bottom)) userWithBottom.push_back(c);

        EXPECT_EQ(Values(left), Values(Cards(d.left)));
        EXPECT_EQ(Values(right), Values(Cards(d.right)));
        EXPECT_EQ(Values(user), Values(userWithBottom));
        EXPECT_EQ(Values(bottom), Values(Cards(d.bottom)));
        // Checks the exact cards, since matching values alone would accept a bottom 2 of a colour
        // the user does not hold.
        for (const CCard& c : bottom) EXPECT_TRUE(HasCard(user, c)) << c.color << "," << c.value;

        // One deck: no card twice, jokers at colour 4, other colours 0..3.
        std::set<std::pair<int, int>> seen;
        // The bottom is left out because its three cards are already in the user's hand and would
        // be reported as duplicates.
        for (const auto* seat : {&left, &user, &right}) {
            for (const CCard& c : *seat) {
                EXPECT_TRUE(seen.insert({c.color, c.value}).second) << c.color << "," << c.value;
                // Comparing the two conditions checks both directions: a joker must have colour 4,
                // and no other card may have it.
                EXPECT_EQ(c.value >= 16, c.color == 4) << c.color << "," << c.value;
                EXPECT_TRUE(c.color >= 0 && c.color <= 4);
            }
        }
        // The hands are analysed: a rebuild changes nothing they report.
        const int plays = game.pCenterCards->m_PlayNum;
        game.pCenterCards->FlushCardsTable();
        EXPECT_EQ(int{game.pCenterCards->m_PlayNum}, plays);

        // The same deal again on a replay.
        Deal(d.mode);
        EXPECT_TRUE(card_text::SameCards(HandCards(game.pCenterCards), user));
        EXPECT_TRUE(card_text::SameCards(HandCards(game.pLeftCards), left));
        EXPECT_TRUE(card_text::SameCards(HandCards(game.pRightCards), right));
    }
}

TEST_F(CrackDealTest, EqualCardsAreRaisedToTheNextFreeColour) {
    Deal(4010);
    // 16 cards for the user (13 and the three 2s), 11 left, 9 right.
    EXPECT_EQ(+game.pCenterCards->m_nCardsCount, 16);
    // The unary plus turns the count into a plain int for the comparison and the failure message.
    EXPECT_EQ(+game.pLeftCards->m_nCardsCount, 11);
    EXPECT_EQ(+game.pRightCards->m_nCardsCount, 9);

    Deal(4060);
    // The left hand's three aces take colours 0 to 2, so the only ace on the right must get 3.
    EXPECT_TRUE(HasCard(HandCards(game.pRightCards), CCard{3, 14}));
    Deal(4100);
    const std::vector<CCard> user = HandCards(game.pCenterCards);
    // The left hand's single 2 has colour 0, so the user's three continue at 1.
    for (const CCard c : {CCard{1, 15}, CCard{2, 15}, CCard{3, 15}}) EXPECT_TRUE(HasCard(user, c)) << c.color;
    EXPECT_TRUE(HasCard(HandCards(game.pLeftCards), CCard{0, 15}));
}

TEST_F(CrackDealTest, AnEndgameIdWithoutADealEmptiesTheHands) {
    Deal(4010);
    CCard bottom[3];
    // Saved by value because the loop then checks that the empty deals leave the bottom of 4010 in
    // place.
    std::copy(game.m_LordCards, game.m_LordCards + 3, bottom);
    for (const int mode : {4120, 4150, 4210}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(CGame::HasCrarckPreset(mode), -1);
        Deal(mode);
        for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(+game.GetUserClassForFlags(seat)->m_nCardsCount, 0);
        // The landlord was 1 after level 4010, so the first pass proves that this path resets it.
        EXPECT_EQ(game.m_nCurrentLord, -1);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(game.m_LordCards[k].value, bottom[k].value);
    }
    // HasCrarckPreset gives 0 for a known level and -1 otherwise, so it must not be read as a
    // bool. The loop covers the eleven ids of kDeals, and a new level needs its bound moved too.
    for (int mode = 4010; mode <= 4110; mode += 10) EXPECT_EQ(CGame::HasCrarckPreset(mode), 0) << mode;
}

}  // namespace
