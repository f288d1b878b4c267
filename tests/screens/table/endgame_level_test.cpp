// Endgame levels at the table on a pinned clock: a level lost, left alone and
// retried; every level won by tapping the solution guide's line, with its
// result page, its first-clear bonus and its next button; the 90 s level clock
// running out in the middle of a round; the computers' face-up hands shrinking
// by what they play; and the tips button with its notice and guide.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/director.h"
#include "screens/dialogs/ending_over.h"
#include "screens/dialogs/ending_pack_dialog.h"
#include "screens/dialogs/notices/notices.h"
#include "screens/dialogs/play_order_dialog.h"
#include "screens/harness.h"
#include "session/single_game.h"
#include "text/label.h"
#include "widgets/button.h"

namespace {

using screen_test::TableHarness;
using Play = PlayOrderDialog::Play;

class EndgameLevelTest : public TableHarness {
protected:
    void SetUp() override {
        TableHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        EndingOver::registerAtTable();
        GameScene::links().lobby = [] {
            eng::Scene* s = eng::create<eng::Scene>();
            eng::Layer* l = eng::create<eng::Layer>();
            l->setName("lobby");
            s->addChild(l);
            return s;
        };
    }

    eng::Node* onScene(const char* name) const {
        eng::Scene* s = eng::Director::instance().runningScene();
        return s ? s->childByName(name) : nullptr;
    }
    int pagesOnScene() const {
        eng::Scene* s = eng::Director::instance().runningScene();
        if (!s) return 0;
        return static_cast<int>(std::count_if(s->children().begin(), s->children().end(),
                                              [](eng::Node* n) { return n->name() == "endingoverlayer"; }));
    }
    eng::Node* pageNode(const std::string& path) const {
        eng::Node* page = onScene("endingoverlayer");
        return page ? page->findByPath("endingoverbg/" + path) : nullptr;
    }
    ::testing::AssertionResult tapPage(const std::string& path) {
        eng::Node* n = pageNode(path);
        if (!n) return ::testing::AssertionFailure() << "no " << path << " on the result page";
        tapAt(centreOf(n));
        return ::testing::AssertionSuccess();
    }
    bool inLobby() const { return screen() && screen()->name() == "lobby"; }
    bool runUntil(const std::function<bool()>& done, double limit) {
        for (double t = 0; t < limit; t += 0.1) {
            if (done()) return true;
            runFor(0.1);
        }
        return done();
    }
    std::string levelClock() const {
        eng::Node* panel = table->headerBar()->childByTag(GameScene::kInfoPanelTag);
        auto* clock = panel ? dynamic_cast<eng::Label*>(panel->childByTag(GameScene::kLevelClockTag)) : nullptr;
        return clock ? clock->text() : "<none>";
    }
    void setCoins(int n) { ddzProject::Session()->Set_Score(n); }
    void openLevels(int upTo) {
        for (int level = 2; level <= upTo; ++level) ASSERT_EQ(ddzProject::manager_OpenPlayMode(4000 + 10 * level), 0);
    }

    // The face-up hand of a computer shows exactly the cards the logic says
    // it holds.
    void expectFaceUpMatches(int seat) {
        // Once the round has ended the face-up hands go at once, before the
        // page opens.
        if (ddzProject::CheckCurrentPlayEnd() != -1) return;
        CCard *left = nullptr, *center = nullptr, *right = nullptr;
        ASSERT_EQ(ddzProject::GetCards(&left, &center, &right), 0);
        const CCard* cards = seat == 0 ? left : right;
        const int n = ddzProject::GetCardsCount(seat);
        const auto& shown = seat == 0 ? table->leftFaceUp() : table->rightFaceUp();
        std::multiset<std::pair<int, int>> held, faceUp;
        for (int i = 0; i < n; ++i) held.insert({cards[i].color, cards[i].value});
        for (const CardSprite* c : shown) faceUp.insert({c->getCardColor(), c->getCardValue()});
        EXPECT_EQ(faceUp, held) << "seat " << seat;
    }

    // Raises exactly `cards` in the hand; false when the hand does not hold
    // them. A tap that raises a card next to raised ones may complete a
    // straight, so the cards are raised as a finger would leave them and the
    // last step is a tap that only lowers: an extra card raised and tapped
    // down again (or, when the play is the whole hand, the last card tapped).
    bool select(const Play& cards) {
        std::vector<bool> used(cards.size(), false);
        std::vector<std::size_t> want, other;
        for (std::size_t i = 0; i < table->handCards().size(); ++i) {
            const CardSprite* c = table->handCards()[i];
            bool hit = false;
            for (std::size_t k = 0; k < cards.size() && !hit; ++k)
                if (!used[k] && cards[k].color == c->getCardColor() && cards[k].value == c->getCardValue())
                    used[k] = hit = true;
            (hit ? want : other).push_back(i);
        }
        if (want.size() != cards.size()) return false;
        for (std::size_t i = 0; i < table->handCards().size(); ++i)
            if (table->handCards()[i]->isSelected()) table->handCards()[i]->CardDown();
        runFor(0.2);
        const std::size_t last = other.empty() ? want.back() : other.front();
        for (std::size_t i : want)
            if (i != last) table->handCards()[i]->CardUp();
        if (!other.empty()) table->handCards()[last]->CardUp();
        runFor(0.2);
        tapCard(last);
        runFor(0.2);
        return table->selectedCards().size() == cards.size();
    }

    // Plays the guide's line by taps, the way the level tests play it: on a
    // free lead the line's next play; when following, the first play of the
    // line not yet made that beats the table (a bomb only in its turn), else
    // a pass. Checks the face-up hands after every step. True once the page
    // is up.
    bool playLine(const std::vector<Play>& plays, double limit = 85) {
        std::vector<bool> made(plays.size(), false);
        runFor(1.0);   // the dealt hand has fanned out
        auto isBomb = [](const Play& p) {
            const int type = ddzProject::CheckingCardsOnlyCheckType(static_cast<int>(p.size()), p.data());
            return type == CT_Bomb || type == CT_KingBomb;
        };
        return runUntil(
            [&] {
                if (onScene("endingoverlayer")) return true;
                expectFaceUpMatches(0);
                expectFaceUpMatches(2);
                if (node("cantbeatbtn")) {
                    tap("cantbeatbtn");
                    return false;
                }
                if (!node("playcardbtn")) return false;
                runFor(0.3);   // the hand has closed up
                const bool lead = ddzProject::GetMyCurrentMustOutCards() == 0;
                for (std::size_t i = 0; i < plays.size(); ++i) {
                    if (made[i]) continue;
                    const Play& p = plays[i];
                    const bool inTurn = i == 0 || made[i - 1];
                    if (lead && !inTurn) break;
                    if (!lead && !inTurn && isBomb(p)) continue;
                    if (ddzProject::CheckingCards(static_cast<int>(p.size()), p.data()) == -1) {
                        if (lead) ADD_FAILURE() << "the line's lead " << i << " is refused";
                        continue;
                    }
                    EXPECT_TRUE(select(p)) << "the hand lacks play " << i;
                    EXPECT_TRUE(tap("playcardbtn"));
                    made[i] = true;
                    return false;
                }
                EXPECT_FALSE(lead) << "nothing of the line to lead";
                EXPECT_TRUE(tap("notplaycardbtn"));
                return false;
            },
            limit);
    }
};

TEST_F(EndgameLevelTest, ALostLevelWaitsOnItsPageAndRetryChargesTheFeeOnceAfterTheTap) {
    openLevels(3);
    setCoins(3000);
    openDealt(3);
    EXPECT_EQ(coins(), 2500) << "the third level's entry fee";
    EXPECT_EQ(levelClock(), "90");
    // Left alone, hosting plays the level and a computer goes out.
    ASSERT_TRUE(runUntil([&] { return onScene("endingoverlayer") != nullptr; }, 85)) << "no result page";
    EXPECT_NE(ddzProject::CheckCurrentPlayEnd(), 1);
    EXPECT_TRUE(EndingOver::isOpen);
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(pageNode("banner"))->pictureName(), "img_ddz_cj_pjsb.png");
    EXPECT_EQ(pageNode("bonusgold"), nullptr);
    ASSERT_NE(pageNode("retrybtn"), nullptr);
    ASSERT_NE(pageNode("lobbybtn"), nullptr);
    auto* next = dynamic_cast<eng::Button*>(pageNode("nextbtn"));
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isTouchEnabled()) << "level 4 is still locked";
    EXPECT_EQ(levelClock(), "90") << "the clock stopped with the round";

    // Left alone the page stays: no deal, no fee, no second page.
    const int before = coins();
    const std::size_t held = table->handCards().size();
    runFor(120);
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(pagesOnScene(), 1);
    EXPECT_EQ(table->handCards().size(), held);
    EXPECT_EQ(levelClock(), "90");

    ASSERT_TRUE(tapPage("retrybtn"));
    EXPECT_EQ(onScene("endingoverlayer"), nullptr);
    EXPECT_FALSE(EndingOver::isOpen);
    EXPECT_EQ(coins(), before - 500) << "one fee, at the tap";
    EXPECT_EQ(table->handCards().size(), 20u) << "the third level dealt again";
    EXPECT_EQ(levelClock(), "90");
    runFor(1.0);
    EXPECT_EQ(levelClock(), "89");
    EXPECT_EQ(coins(), before - 500);
    EXPECT_EQ(table->playMode(), 4030);
}

TEST_F(EndgameLevelTest, TheLobbyButtonLeavesWithoutCharging) {
    openLevels(3);
    setCoins(3000);
    openDealt(3);
    ASSERT_TRUE(runUntil([&] { return onScene("endingoverlayer") != nullptr; }, 85));
    const int before = coins();
    ASSERT_TRUE(tapPage("lobbybtn"));
    runFor(0.1);
    EXPECT_TRUE(inLobby());
    EXPECT_FALSE(EndingOver::isOpen);
    runFor(5);
    EXPECT_EQ(coins(), before);
}

// Every level's guide line, played by taps, wins the level: the page, the
// first-clear bonus, the next button lit for levels 1..9 and grey for 10.
TEST_F(EndgameLevelTest, EveryGuideLineWinsItsLevelByTaps) {
    openLevels(10);
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        setCoins(20000);
        openDealt(level);
        const int start = coins();
        ASSERT_TRUE(playLine(PlayOrderDialog::line(level))) << "no result page";
        EXPECT_EQ(ddzProject::CheckCurrentPlayEnd(), 1) << "the guide's line wins";
        EXPECT_EQ(table->refusedMoves(), 0);
        auto* banner = dynamic_cast<eng::Sprite*>(pageNode("banner"));
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->pictureName(), "img_ddz_cj_pjcg.png");
        EXPECT_EQ(coins(), start + 5000) << "the first clear pays once";
        EXPECT_EQ(PersonData::getInstance()->getRarckCount(), 4001 + 10 * level);
        auto* bonus = dynamic_cast<eng::Label*>(pageNode("bonusgold"));
        ASSERT_NE(bonus, nullptr);
        EXPECT_EQ(bonus->text(), YInternationWords::getTips("bonusgold") + "5000");
        auto* next = dynamic_cast<eng::Button*>(pageNode("nextbtn"));
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->isTouchEnabled(), level < 10);
        // The face-up hands went with the round.
        EXPECT_TRUE(table->leftFaceUp().empty());
        EXPECT_TRUE(table->rightFaceUp().empty());
        if (level == 10) {
            // The grey button leads nowhere.
            tapPage("nextbtn");
            runFor(1);
            EXPECT_TRUE(EndingOver::isOpen);
            EXPECT_EQ(table->crackLevel(), 10);
        }
    }
}

TEST_F(EndgameLevelTest, ASecondWinPaysNoBonusAndNextChargesOnlyAfterTheTap) {
    openLevels(3);
    setCoins(3000);
    openDealt(3);
    ASSERT_TRUE(playLine(PlayOrderDialog::line(3)));
    EXPECT_EQ(coins(), 2500 + 5000);
    ASSERT_TRUE(tapPage("retrybtn"));
    EXPECT_EQ(coins(), 7500) << "a passed level is entered without a fee";
    ASSERT_TRUE(playLine(PlayOrderDialog::line(3)));
    EXPECT_EQ(pageNode("bonusgold"), nullptr);
    EXPECT_EQ(coins(), 7500) << "no bonus the second time";

    // Next: level 4 is open and level 5 locked, so the endgame notice asks
    // first; nothing is charged until its go-on button.
    runFor(10);
    EXPECT_EQ(coins(), 7500);
    ASSERT_TRUE(tapPage("nextbtn"));
    EXPECT_TRUE(EndTipDialog::isOpen);
    EXPECT_EQ(coins(), 7500);
    eng::Node* notice = onScene(notices::kExitLayer)->childByName(notices::kExitBackground);
    ASSERT_NE(notice, nullptr);
    std::vector<eng::Button*> buttons;
    for (eng::Node* n : notice->children())
        if (auto* b = dynamic_cast<eng::Button*>(n)) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 2u);
    tapAt(centreOf(buttons[1]));   // go on
    EXPECT_FALSE(EndTipDialog::isOpen);
    EXPECT_EQ(table->crackLevel(), 4);
    EXPECT_EQ(table->playMode(), 4040);
    EXPECT_EQ(coins(), 7000) << "the fourth level's fee, once";
    auto* number = dynamic_cast<eng::Label*>(
        table->headerBar()->childByTag(GameScene::kInfoPanelTag)->childByTag(GameScene::kLevelNumberTag));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), "4");
}

// The level clock runs out in the middle of the round: one page, the round
// stopped (no clock, no buttons, no hosting, no pending step), and nothing of
// it moves under the page or into the retried deal.
TEST_F(EndgameLevelTest, TheLevelClockRunsOutIntoOnePageAndAStoppedRound) {
    openDealt(1);
    ASSERT_NE(node("playcardbtn"), nullptr) << "the user leads";
    const std::vector<Play> plays = PlayOrderDialog::line(1);
    runFor(1.0);   // the dealt hand has fanned out
    ASSERT_TRUE(select(plays[0]));
    ASSERT_TRUE(tap("playcardbtn"));
    // A computer's move is now pending; the clock runs out first.
    table->timeReduceEndingUI(1);
    runFor(1.0);
    ASSERT_TRUE(EndingOver::isOpen);
    EXPECT_EQ(pagesOnScene(), 1);
    EXPECT_EQ(table->numberOfRunningActions(), 0) << "no step of the round is left";
    EXPECT_EQ(table->clockSprite(), nullptr);
    EXPECT_FALSE(table->hosting());
    for (const char* b : {"playcardbtn", "notplaycardbtn", "tipscardbtn", "cantbeatbtn"}) EXPECT_EQ(node(b), nullptr) << b;
    EXPECT_EQ(levelClock(), "90");
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(pageNode("banner"))->pictureName(), "img_ddz_cj_pjsb.png");
    int counts[3];
    for (int s = 0; s < 3; ++s) counts[s] = ddzProject::GetCardsCount(s);
    runFor(100);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(ddzProject::GetCardsCount(s), counts[s]) << "seat " << s << " moved";
    EXPECT_EQ(ddzProject::CheckCurrentPlayEnd(), -1);
    EXPECT_EQ(pagesOnScene(), 1);

    ASSERT_TRUE(tapPage("retrybtn"));
    EXPECT_EQ(table->handCards().size(), 16u);
    const int left = ddzProject::GetCardsCount(0), right = ddzProject::GetCardsCount(2);
    runFor(5);
    // The user leads the new deal: nobody else has moved.
    EXPECT_EQ(ddzProject::GetCardsCount(0), left);
    EXPECT_EQ(ddzProject::GetCardsCount(2), right);
    EXPECT_EQ(ddzProject::GetCardsCount(1), 16);
    EXPECT_NE(node("playcardbtn"), nullptr);
    EXPECT_EQ(levelClock(), "85");
    EXPECT_FALSE(EndingOver::isOpen);
}

TEST_F(EndgameLevelTest, ATimeOutAtLevelThreeThenNextPlaysLevelFour) {
    openLevels(5);
    setCoins(3000);
    openDealt(3);
    table->timeReduceEndingUI(2);
    runFor(2.05);
    ASSERT_TRUE(EndingOver::isOpen);
    auto* next = dynamic_cast<eng::Button*>(pageNode("nextbtn"));
    ASSERT_TRUE(next && next->isTouchEnabled());
    ASSERT_TRUE(tapPage("nextbtn"));
    EXPECT_EQ(table->crackLevel(), 4);
    EXPECT_EQ(table->playMode(), 4040);
    EXPECT_EQ(levelClock(), "90");
    EXPECT_EQ(coins(), 2000) << "the fourth level's fee after the tap";
}

TEST_F(EndgameLevelTest, AFaceUpHandClosesUpByThePlayedCards) {
    openLevels(7);
    setCoins(3000);
    openDealt(7);   // the left computer holds 17 cards
    ASSERT_EQ(table->leftFaceUp().size(), 17u);
    // A pair of its hand.
    std::map<int, std::vector<CCard>> byValue;
    for (const CardSprite* c : table->leftFaceUp())
        byValue[c->getCardValue()].push_back({c->getCardColor(), c->getCardValue()});
    std::vector<CCard> pair;
    for (auto& [value, cards] : byValue)
        if (cards.size() >= 2 && pair.empty()) pair = {cards[0], cards[1]};
    ASSERT_EQ(pair.size(), 2u);
    table->endingShowLR(0, pair.data(), 2);
    const auto& left = table->leftFaceUp();
    ASSERT_EQ(left.size(), 15u);
    EXPECT_FLOAT_EQ(left.front()->positionX(), 385);
    EXPECT_FLOAT_EQ(left.back()->positionX(), 203);
    for (const CardSprite* c : left)
        EXPECT_FALSE(c->getCardValue() == pair[0].value && c->getCardColor() == pair[0].color);
    // A card it does not hold and another seat change nothing.
    const CCard none{3, 3};
    table->endingShowLR(0, &none, 1);
    table->endingShowLR(1, pair.data(), 2);
    EXPECT_EQ(table->leftFaceUp().size(), 15u);
    const std::size_t right = table->rightFaceUp().size();
    table->endingShowLR(2, pair.data(), 2);
    EXPECT_EQ(table->rightFaceUp().size(), right);
}

TEST_F(EndgameLevelTest, TheTipsButtonOpensTheNoticeOrSpendsAGuide) {
    openLevels(2);
    openDealt(2);
    EXPECT_EQ(node("endingpackbtn"), nullptr) << "no table shows the tips button by itself";
    table->endingPack();
    table->endingPack();
    ASSERT_NE(node("endingpackbtn"), nullptr);
    const int start = coins();
    ASSERT_TRUE(tap("endingpackbtn"));
    ASSERT_TRUE(EndingPackDialog::isOpen);
    eng::Node* pack = onScene("endingpacklayer")->childByName("endingpackbg");
    tapAt(centreOf(pack->childByName("confirmbtn")));
    EXPECT_FALSE(EndingPackDialog::isOpen);
    EXPECT_TRUE(PlayOrderDialog::isOpen) << "the confirm opens the guide";
    EXPECT_EQ(PersonData::getInstance()->getCrarckGuide(), 0);
    EXPECT_EQ(coins(), start);
    eng::Node* guide = onScene("playorderlayer")->childByName("playorderbg");
    ASSERT_NE(guide, nullptr);
    tapAt(centreOf(guide->childByName("closebtn")));
    runFor(0.5);
    EXPECT_FALSE(PlayOrderDialog::isOpen);
    EXPECT_EQ(onScene("playorderlayer"), nullptr);

    // With a guide owned the button spends it and opens the guide at once.
    PersonData::getInstance()->buyCrarckGuide(1);
    ASSERT_TRUE(tap("endingpackbtn"));
    EXPECT_FALSE(EndingPackDialog::isOpen);
    EXPECT_TRUE(PlayOrderDialog::isOpen);
    EXPECT_EQ(PersonData::getInstance()->getCrarckGuide(), 0);
}

}  // namespace
