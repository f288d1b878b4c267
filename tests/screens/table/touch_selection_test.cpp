// Picking cards by touch on a staged hand, and the overlay strips that keep the
// fingers off the hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "cards/playing_cards.h"
#include "screens/harness.h"
#include "session/single_game.h"

namespace {

using screen_test::TableHarness;

// Ascending: 3 4 5 6 7 | 9 9 10 10 J J | Q K A 2 | jokers. Index = display index.
const CCard kHand[17] = {{0, 3},  {1, 4},  {2, 5},  {3, 6},  {0, 7},  {0, 9},  {1, 9},  {0, 10}, {1, 10},
                         {0, 11}, {1, 11}, {2, 12}, {3, 13}, {0, 14}, {1, 15}, {4, 16}, {4, 17}};

class TouchSelectionTest : public TableHarness {
protected:
    // The hand above, shown and fanned out in place of the table's own first
    // deal (which is called off).
    void SetUp() override {
        TableHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        openTable(1010);
        table->stopAllActions();
        ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(1010), 0);
        ASSERT_EQ(ddzProject::NewGame(), 0);
        ASSERT_EQ(ddzProject::Session()->pCenterCards->SetCards(17, kHand), 0);
        table->PrintNowCards(0);
        runFor(0.85);
        ASSERT_EQ(table->handCards().size(), 17u);
        for (std::size_t i = 0; i < 17; ++i) ASSERT_EQ(table->handCards()[i]->getCardValue(), kHand[i].value);
    }
    std::vector<int> selectedValues() const {
        std::vector<int> v;
        for (CardSprite* c : table->selectedCards()) v.push_back(c->getCardValue());
        return v;
    }
    std::vector<std::size_t> raised() const {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < table->handCards().size(); ++i)
            if (table->handCards()[i]->isSelected()) out.push_back(i);
        return out;
    }
    std::vector<std::size_t> grey() const {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < table->handCards().size(); ++i)
            if (table->handCards()[i]->isBecomeGray()) out.push_back(i);
        return out;
    }
    // After the raise moves: raised cards stand 20 higher and are exactly the selection.
    void expectSelectionIsWhatIsRaised() {
        runFor(0.15);
        for (CardSprite* c : table->handCards()) {
            const bool listed = std::count(table->selectedCards().begin(), table->selectedCards().end(), c) == 1;
            EXPECT_EQ(c->isSelected(), listed) << c->getCardValue();
            EXPECT_FLOAT_EQ(c->positionY(), listed ? 105 : 85) << c->getCardValue();
            EXPECT_FALSE(c->isBecomeGray());
        }
    }
    using Idx = std::vector<std::size_t>;
};

TEST_F(TouchSelectionTest, HitTestTilesTheHandFromTheLeftEdgeToCardZero) {
    const auto& hand = table->handCards();
    struct Case {
        eng::Vec2 point;
        int card;
    } cases[] = {
        {{hand[0]->positionX(), 85}, 0},
        {{hand[0]->positionX() + 63, 85}, 0},            // card 0's right edge
        {{hand[0]->positionX() + 64, 85}, -1},
        {{hand[1]->positionX() - 63, 85}, 1},            // strip's left edge
        {{hand[1]->positionX() - 24, 85}, 1},
        {{hand[1]->positionX() - 23, 85}, 0},            // where card 0 begins, which is tested first
        {{hand[16]->positionX() - 63, 85}, 16},
        {{5, 85}, 16},                                   // left of the hand: the last card
        {{hand[5]->positionX() - 40, 85 + 85.5f}, 5},    // top edge
        {{hand[5]->positionX() - 40, 172}, -1},
        {{480, 400}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(table->findCard(c.point, false), c.card) << c.point.x << "," << c.point.y;
}

TEST_F(TouchSelectionTest, ATapRaisesAndASecondTapLowers) {
    tapCard(12);
    EXPECT_EQ(selectedValues(), std::vector<int>{13});
    expectSelectionIsWhatIsRaised();
    tapCard(12);
    EXPECT_TRUE(table->selectedCards().empty());
    expectSelectionIsWhatIsRaised();
}

TEST_F(TouchSelectionTest, ATapOutsideTheHandKeepsTheRaisedCards) {
    tapCard(16);
    tapAt({480, 400});
    EXPECT_EQ(selectedValues(), std::vector<int>{17});
    EXPECT_TRUE(grey().empty());
    expectSelectionIsWhatIsRaised();
}

TEST_F(TouchSelectionTest, ASlideGreysTheRunBetweenItsEnds) {
    eng::Director& d = eng::Director::instance();
    d.touchBegan(0, cardPoint(3));
    EXPECT_EQ(grey(), (Idx{3}));
    d.touchMoved(0, cardPoint(7));
    EXPECT_EQ(grey(), (Idx{3, 4, 5, 6, 7}));
    d.touchMoved(0, cardPoint(5));
    EXPECT_EQ(grey(), (Idx{3, 4, 5}));
    d.touchMoved(0, {480, 400});   // off the hand: the last run stays
    EXPECT_EQ(grey(), (Idx{3, 4, 5}));
    d.touchMoved(0, cardPoint(1));
    EXPECT_EQ(grey(), (Idx{1, 2, 3}));
    d.touchEnded(0, cardPoint(1));
    EXPECT_TRUE(grey().empty());
    EXPECT_FALSE(table->selectedCards().empty());
    expectSelectionIsWhatIsRaised();
}

TEST_F(TouchSelectionTest, ASweepIsCompletedIntoAStraightOrAPairStraight) {
    drag(cardPoint(0), cardPoint(1));   // 3 4
    EXPECT_EQ(selectedValues(), (std::vector<int>{3, 4, 5, 6, 7}));
    expectSelectionIsWhatIsRaised();

    drag(cardPoint(0), cardPoint(4));   // the whole straight again: all lowered, nothing asked
    EXPECT_TRUE(table->selectedCards().empty());
    expectSelectionIsWhatIsRaised();

    drag(cardPoint(5), cardPoint(8));   // 9 9 10 10
    EXPECT_EQ(selectedValues(), (std::vector<int>{9, 9, 10, 10, 11, 11}));
    expectSelectionIsWhatIsRaised();
}

TEST_F(TouchSelectionTest, ASweepThatFormsNoCompletionFlipsAsSwept) {
    drag(cardPoint(13), cardPoint(15));   // A 2 small joker
    EXPECT_EQ(selectedValues(), (std::vector<int>{14, 15, 16}));
    expectSelectionIsWhatIsRaised();
    // Only lowering (no card added): never completed.
    drag(cardPoint(14), cardPoint(15));
    EXPECT_EQ(selectedValues(), std::vector<int>{14});
    expectSelectionIsWhatIsRaised();
}

TEST_F(TouchSelectionTest, ASlideBackAndForthFlipsEachCardOnce) {
    tapCard(14);
    runFor(0.15);
    eng::Director& d = eng::Director::instance();
    d.touchBegan(0, cardPoint(13));
    for (int pass = 0; pass < 3; ++pass) {
        d.touchMoved(0, cardPoint(15));
        d.touchMoved(0, cardPoint(13));
    }
    d.touchMoved(0, cardPoint(15));
    d.touchEnded(0, cardPoint(15));
    EXPECT_EQ(selectedValues(), (std::vector<int>{14, 16}));
    expectSelectionIsWhatIsRaised();
}

TEST_F(TouchSelectionTest, ACardRaisedOutsideTheCompletedPlayComesDown) {
    tapCard(12);   // the K up
    runFor(0.15);
    tapCard(0);    // with the 3: completed into the straight 3..7, which has no K
    EXPECT_EQ(selectedValues(), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_FALSE(table->handCards()[12]->isSelected());
    expectSelectionIsWhatIsRaised();
}

TEST_F(TouchSelectionTest, ACancelledTouchIsAppliedLikeAnEndedOne) {
    drag(cardPoint(13), cardPoint(14), 4, /*cancel=*/true);
    EXPECT_EQ(selectedValues(), (std::vector<int>{14, 15}));
    expectSelectionIsWhatIsRaised();
}

TEST_F(TouchSelectionTest, TheCantBeatStripGuardsTheHandBandOnly) {
    tapCard(0);
    runFor(0.15);
    table->Greater(0);
    eng::Node* strip = node("ybqshake");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->localZOrder(), 25);
    EXPECT_FLOAT_EQ(strip->positionX(), 480);
    EXPECT_FLOAT_EQ(strip->positionY(), 109);
    ASSERT_EQ(strip->childCount(), 1u);

    eng_test::LogCapture log;
    const float x = table->handCards()[0]->positionX();
    tapAt({x, 171});   // the band's edge: claimed, the raised card stays
    EXPECT_EQ(raised(), (Idx{0}));
    EXPECT_TRUE(log.contains("123"));
    tapAt({x, 172});   // above the band: the raised card (up to 190.5) is lowered
    EXPECT_TRUE(raised().empty());
    runFor(0.15);

    table->removeChildByName("ybqshake");
    tapCard(3);
    EXPECT_EQ(raised(), (Idx{3}));
}

TEST_F(TouchSelectionTest, TheHostingStripKeepsTheFingersOffTheHand) {
    table->Greater(1);
    eng::Node* strip = node("hostingbg");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->localZOrder(), 999);
    EXPECT_EQ(strip->childCount(), 0u);
    tapCard(3);
    drag(cardPoint(0), cardPoint(4));
    EXPECT_TRUE(raised().empty());
    EXPECT_TRUE(grey().empty());
    // Touches above the band still reach the table's buttons.
    ASSERT_TRUE(tap("topdownbtn"));
    EXPECT_FALSE(table->headerShown());
    table->removeChildByName("hostingbg");
    tapCard(3);
    EXPECT_EQ(raised(), (Idx{3}));
}

}  // namespace
