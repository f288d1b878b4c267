// The hand and the played cards: the deal's fan-out, the landlord's 20 cards,
// the close-up after a play, the three played-card layouts, the face-up
// remaining cards, the count badges and the endgame face-up hands.
#include <gtest/gtest.h>

#include <algorithm>

#include "screens/harness.h"
#include "session/single_game.h"

namespace {

using screen_test::TableHarness;

// Checks where the table puts its card sprites, by comparing their positions, z orders, values and
// labels with numbers worked out from the 960 by 640 screen. Each test opens a table, lets the
// harness clock run so that moves can finish, then taps cards or calls the table directly. The
// session holds the cards and the table holds sprites for them, so a test that changes the session
// calls PrintNowCards before it looks at the hand again. Hand cards are 40 apart, and index 0 is
// the rightmost.
constexpr float W = 960, H = 640;

class HandDisplayTest : public TableHarness {
protected:
    // The user becomes landlord: the bottom cards join the hand (logic side).
    void userTakesBottomCards() {
        // Seat 1 is the user. DealingLord takes no seat, so the landlord has to be set before the
        // call.
        SingleGame* game = ddzProject::Session();
        game->m_nCurrentLord = 1;
        game->DealingLord();
    }
    // Searches every effect path recorded so far for a part of the name, so a match does not tell
    // which action made the sound.
    bool played(const std::string& sound) const {
        for (const std::string& p : audio->effectPaths())
            if (p.find(sound) != std::string::npos) return true;
        return false;
    }
};

TEST_F(HandDisplayTest, DealFansSeventeenCardsOutFromTheCentre) {
    openDealt(1010);
    const auto& hand = table->handCards();
    ASSERT_EQ(hand.size(), 17u);
    for (CardSprite* c : hand) {
        EXPECT_FLOAT_EQ(c->positionX(), W / 2);
        EXPECT_FLOAT_EQ(c->positionY(), 85);
    }
    for (std::size_t i = 1; i < hand.size(); ++i) {
        EXPECT_LE(hand[i - 1]->getCardValue(), hand[i]->getCardValue()) << "ascending at the deal";
        // The z order falls with the index, from 20 for card 0 to 4 for card 16, so each card lies
        // over its left neighbour once the hand is spread.
        EXPECT_EQ(hand[i]->localZOrder(), 20 - static_cast<int>(i));
    }
    runFor(0.5);
    // Card 0 has 320 to travel and card 5 only 120, so at this moment the nearer one has already
    // arrived at 600.
    EXPECT_LT(hand[0]->positionX(), 800) << "the outermost cards are still on their way";
    EXPECT_FLOAT_EQ(hand[5]->positionX(), W / 2 + 3 * 40);
    runFor(0.35);
    for (std::size_t i = 0; i < hand.size(); ++i) {
        // The index is cast before the subtraction because 8 - i in an unsigned type would wrap
        // for i above 8. Card 16 gives 480 - 8 * 40 = 160.
        EXPECT_FLOAT_EQ(hand[i]->positionX(), W / 2 + (8 - static_cast<float>(i)) * 40) << i;
        EXPECT_FLOAT_EQ(hand[i]->positionY(), 85);
    }
    EXPECT_FLOAT_EQ(hand.front()->positionX(), 800);
    EXPECT_FLOAT_EQ(hand.back()->positionX(), 160);
}

TEST_F(HandDisplayTest, LandlordsTwentyCardsAreRebuiltAndJumpToTheirSlots) {
    openDealt(1010);
    runFor(0.9);
    // A copy, not a reference: it must keep the old pointers after the table has replaced its
    // hand.
    const std::vector<CardSprite*> dealt = table->handCards();
    userTakesBottomCards();
    table->PrintNowCards(1);
    const auto& hand = table->handCards();
    ASSERT_EQ(hand.size(), 20u);
    // The old sprites are compared by address only and never dereferenced, since the rebuild may
    // have destroyed them.
    for (CardSprite* old : dealt) EXPECT_EQ(std::find(hand.begin(), hand.end(), old), hand.end());
    frames(1);
    CCard *l, *c, *r;
    ASSERT_EQ(ddzProject::GetCards(&l, &c, &r), 0);
    for (std::size_t i = 0; i < hand.size(); ++i) {
        EXPECT_EQ(hand[i]->getCardValue(), c[i].value) << "the logic's order";
        // An even count has no middle card, so the base moves half a step left: 460 + 10 * 40 =
        // 860 for the first card and 460 - 9 * 40 = 100 for the last, which is symmetric about
        // 480.
        EXPECT_FLOAT_EQ(hand[i]->positionX(), W / 2 - 20 + (10 - static_cast<float>(i)) * 40) << i;
    }
    EXPECT_FLOAT_EQ(hand.front()->positionX(), 860);
    EXPECT_FLOAT_EQ(hand.back()->positionX(), 100);
}

TEST_F(HandDisplayTest, AFarmersHandWithoutAWildCardStaysAsDealt) {
    openDealt(1010);
    runFor(0.9);
    const std::vector<CardSprite*> dealt = table->handCards();
    const std::size_t children = table->childCount();
    table->PrintNowCards(1);
    EXPECT_EQ(table->handCards(), dealt);
    // The child count would also reveal sprites added to the table without being entered in the
    // hand.
    EXPECT_EQ(table->childCount(), children);
}

TEST_F(HandDisplayTest, RebuildingTheHandEmptiesTheSelection) {
    openDealt(1010);
    runFor(0.9);
    tapCard(0);
    tapCard(3);   // the smart pick may complete the two into a straight
    ASSERT_GE(table->selectedCards().size(), 2u);
    userTakesBottomCards();
    table->PrintNowCards(1);
    EXPECT_TRUE(table->selectedCards().empty());
    frames(1);
    // A play now would find nothing raised and no dead pointer.
    for (CardSprite* c : table->handCards()) EXPECT_FALSE(c->isSelected());
    // With nothing selected, the play must leave all 20 cards in the hand.
    table->dealCard();
    EXPECT_EQ(table->handCards().size(), 20u);

    // The same when a wild card in a farmer's hand makes the hand be rebuilt.
    table->NewGameStart2();
    runFor(0.9);
    tapCard(0);
    ASSERT_EQ(table->selectedCards().size(), 1u);
    // The wild value is taken from a card the user holds, so the hand is certain to contain a wild
    // card.
    g_tableWildValue = table->handCards()[4]->getCardValue();
    table->PrintNowCards(1);
    EXPECT_TRUE(table->selectedCards().empty());
    EXPECT_EQ(table->handCards().size(), 17u);
    // The wild value is a global and would carry over into later tests. The checks since it was
    // set are EXPECTs, which do not return early, so this reset is reached.
    g_tableWildValue = 0;
}

TEST_F(HandDisplayTest, PlayedCardsGoToTheMiddleAndTheHandClosesUp) {
    openDealt(1010);
    runFor(0.9);
    // One card.
    tapCard(0);
    ASSERT_EQ(table->selectedCards().size(), 1u);
    // The sprite is remembered before the play, because afterwards it is no longer in the hand.
    CardSprite* one = table->selectedCards()[0];
    table->dealCard();
    EXPECT_TRUE(played("outcard"));
    runFor(0.15);
    EXPECT_FLOAT_EQ(one->positionX(), W / 2);
    EXPECT_FLOAT_EQ(one->positionY(), 236);
    EXPECT_FLOAT_EQ(one->scale(), 0.5f);
    const auto& hand = table->handCards();
    ASSERT_EQ(hand.size(), 16u);
    for (std::size_t i = 0; i < hand.size(); ++i) {
        // Sixteen cards run from 470 + 8 * 40 = 790 down to 470 - 7 * 40 = 190, so their middle is
        // at 490.
        EXPECT_FLOAT_EQ(hand[i]->positionX(), W / 2 - 10 + (8 - static_cast<float>(i)) * 40) << i;
        EXPECT_FLOAT_EQ(hand[i]->positionY(), 85.5f);
    }
    // Two cards: the higher first once a landlord is known.
    ddzProject::Session()->m_nCurrentLord = 2;
    tapCard(0);
    tapCard(6);
    runFor(0.15);
    ASSERT_EQ(table->selectedCards().size(), 2u);
    // Both pointers are read before dealCard, since the indices shift once the cards leave the
    // hand.
    CardSprite* low = hand[0];
    CardSprite* high = hand[6];
    table->dealCard();
    runFor(0.15);
    EXPECT_FLOAT_EQ(high->positionX(), W / 2 + 0.5f);
    EXPECT_FLOAT_EQ(low->positionX(), W / 2 + 20.5f);
    // The lower card lies 20 to the right and one z step above, so it overlaps the higher one.
    EXPECT_EQ(low->localZOrder(), high->localZOrder() + 1);
    EXPECT_EQ(table->handCards().size(), 14u);
    // Odd count after this: 15 would centre; 14 even sits 10 to the right.
    EXPECT_FLOAT_EQ(table->handCards()[0]->positionX(), W / 2 - 10 + 7 * 40);
}

TEST_F(HandDisplayTest, ComputersPlayedAndRemainingCardsLieBesideTheirSeats) {
    openDealt(1010);
    const CCard play[3] = {{0, 9}, {1, 5}, {2, 7}};
    table->AIPlayRealCard(0, play, 3, 1);
    table->AIPlayRealCard(2, play, 3, 1);
    const auto& left = table->leftPlayed();
    const auto& right = table->rightPlayed();
    ASSERT_EQ(left.size(), 3u);
    ASSERT_EQ(right.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Both rows grow towards the middle: the left one at 210, 230, 250 and the right one at
        // 750, 730, 710.
        EXPECT_FLOAT_EQ(left[i]->positionX(), 210 + 20.0f * i);
        EXPECT_FLOAT_EQ(left[i]->positionY(), H - 175);
        EXPECT_FLOAT_EQ(left[i]->scale(), 0.4f);
        EXPECT_EQ(left[i]->localZOrder(), i);
        EXPECT_FLOAT_EQ(right[i]->positionX(), 750 - 20.0f * i);
        EXPECT_EQ(right[i]->localZOrder(), 20 - i);
    }
    // The values were given as 9, 5, 7. The left row is sorted to begin with 5, while the right
    // row keeps 9 in front.
    EXPECT_EQ(left[0]->getCardValue(), 5) << "sorted, ascending before a landlord";
    EXPECT_EQ(right[0]->getCardValue(), 9) << "the order given";
    EXPECT_TRUE(played("outcard"));

    // The accessor returns a const view, but deleteDealCard empties the table's own vector, hence
    // the cast. Only the left row is cleared, so the right one keeps its three cards and the 17
    // turned over are appended from index 3.
    table->deleteDealCard(const_cast<std::vector<CardSprite*>&>(left));
    EXPECT_TRUE(table->leftPlayed().empty());
    CCard *l, *c, *r;
    ddzProject::GetCards(&l, &c, &r);
    table->turnOver(0, l);
    table->turnOver(2, r);
    ASSERT_EQ(table->leftPlayed().size(), 17u);
    ASSERT_EQ(table->rightPlayed().size(), 3u + 17u);
    // The last cards end at 215 + 240 = 455 and 745 - 240 = 505, on either side of the centre at
    // 480.
    EXPECT_FLOAT_EQ(table->leftPlayed()[16]->positionX(), 215 + 15 * 16);
    EXPECT_FLOAT_EQ(table->rightPlayed()[3 + 16]->positionX(), 745 - 15 * 16);
    EXPECT_FLOAT_EQ(table->rightPlayed()[3]->positionY(), H - 175);
}

TEST_F(HandDisplayTest, CountBadgesAreMadeOnceAndRelabelled) {
    openDealt(1010);
    eng::Node* left = node("playerLeftCardBg");
    eng::Node* right = node("playerRightCardBg");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_FLOAT_EQ(left->positionX(), 130);
    EXPECT_FLOAT_EQ(left->positionY(), H - 100);
    EXPECT_EQ(left->anchorPoint(), (eng::Vec2{0, 1}));
    EXPECT_FLOAT_EQ(right->positionX(), 830);
    EXPECT_EQ(right->anchorPoint(), (eng::Vec2{1, 1}));
    eng::Label* label = table->leftCountLabel();
    EXPECT_EQ(label->parent(), left);
    EXPECT_EQ(table->rightCountLabel()->parent(), right);

    table->showLRCount("playerLeftCardBg", 5, {0, 0});
    EXPECT_EQ(node("playerLeftCardBg"), left);
    EXPECT_EQ(table->leftCountLabel(), label);
    EXPECT_EQ(label->text(), "5");
    // The 5 written above was passed in by hand; this call takes the number from the seat's real
    // hand and overwrites it.
    table->showCardCount(0);
    EXPECT_EQ(label->text(), "17");
    const std::size_t children = table->childCount();
    table->showCardCount(1);
    EXPECT_EQ(table->childCount(), children);

    // A new round writes 0, then the deal's count, into the same badges.
    table->NewGameStart2();
    // Comparing the pointers shows that the badge and its label survive the new round, not merely
    // that equal ones exist.
    EXPECT_EQ(node("playerLeftCardBg"), left);
    EXPECT_EQ(table->leftCountLabel(), label);
    EXPECT_EQ(label->text(), "17");
}

TEST_F(HandDisplayTest, EndgameTablesShowTheComputersHandsFaceUp) {
    openTable(3);
    runFor(1.0);
    // The facade does not deal endgame levels yet: a room deal stands in.
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(1010), 0);
    ASSERT_EQ(ddzProject::NewGame(), 0);
    table->PrintNowCards(0);
    const auto& left = table->leftFaceUp();
    const auto& right = table->rightFaceUp();
    ASSERT_EQ(left.size(), 17u);
    ASSERT_EQ(right.size(), 17u);
    for (int i = 0; i < 17; ++i) {
        // Index 0 is the rightmost card on both sides: the left hand runs from 411 down to 203 and
        // the right one from 757 down to 549, each card lying over the one to its left.
        EXPECT_FLOAT_EQ(left[i]->positionX(), 190 + 13.0f * (17 - i));
        EXPECT_FLOAT_EQ(left[i]->positionY(), H - 100);
        EXPECT_EQ(left[i]->localZOrder(), 17 - i);
        EXPECT_EQ(left[i]->parent(), table->faceUpNode());
        EXPECT_FLOAT_EQ(right[i]->positionX(), 757 - 13.0f * i);
        EXPECT_EQ(right[i]->localZOrder(), 20 - i);
    }
    // The user's hand: ascending, z 21 - i, spread by its parity.
    const auto& hand = table->handCards();
    ASSERT_EQ(hand.size(), 17u);
    EXPECT_EQ(hand[0]->localZOrder(), 21);
    runFor(0.85);
    // Seventeen is odd, so the middle card sits at 480 and the ends are 8 * 40 = 320 away on each
    // side.
    EXPECT_FLOAT_EQ(hand[0]->positionX(), 800);
    EXPECT_FLOAT_EQ(hand[16]->positionX(), 160);
}

}  // namespace
