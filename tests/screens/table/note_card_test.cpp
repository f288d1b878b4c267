// The card counter at a classic room: bought through its offer (charged once,
// the strip at once, its numbers following the computers' hands through the
// rounds), refused with too few coins, shown and hidden, slid down and up, and
// one button and one strip however many rounds are dealt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/director.h"
#include "screens/dialogs/card_type_sel.h"
#include "screens/dialogs/note_card_dialog.h"
#include "screens/harness.h"
#include "screens/services/words.h"
#include "text/label.h"

namespace {

using screen_test::TableHarness;

class NoteCardTest : public TableHarness {
protected:
    eng::Node* onScene(const char* name) const {
        eng::Scene* s = eng::Director::instance().runningScene();
        return s ? s->childByName(name) : nullptr;
    }
    int named(const char* name) const {
        const auto& kids = table->children();
        return static_cast<int>(
            std::count_if(kids.begin(), kids.end(), [name](const eng::Node* n) { return n->name() == name; }));
    }
    void buy() {
        ASSERT_TRUE(tap("notecardbtn"));
        eng::Node* layer = onScene("notecardlayer");
        ASSERT_NE(layer, nullptr) << "the counter button offers the counter";
        tapAt(centreOf(layer->childByName("notecardbg")->childByName("buybtn")));
    }
    // The strip's numbers from the big joker down to 3.
    std::vector<int> shown() const {
        std::vector<int> out;
        for (eng::Label* l : table->noteCardLabels()) out.push_back(std::stoi(l->text()));
        return out;
    }
    static std::vector<int> computersHold() {
        int counts[18] = {};
        ddzProject::GetMyCurrentCardsTable(counts);
        std::vector<int> out;
        for (int v = 17; v >= 3; --v) out.push_back(counts[v]);
        return out;
    }
};

TEST_F(NoteCardTest, BoughtWithEnoughCoinsItIsChargedOnceAndFollowsTheComputersThroughTheRounds) {
    openDealt(1010);
    ASSERT_NE(node("notecardbtn"), nullptr);
    EXPECT_EQ(node("notecardbg"), nullptr);
    const int before = coins();
    ASSERT_GE(before, 5000);
    buy();
    EXPECT_EQ(coins(), before - NoteCardDialog::kPrice);
    EXPECT_GT(PersonData::getInstance()->getNoteCardIsUse(), 0);
    eng::Node* strip = node("notecardbg");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());
    ASSERT_EQ(table->noteCardLabels().size(), 15u);
    // Bought during the bidding: a full deck.
    EXPECT_EQ(shown(), (std::vector<int>{1, 1, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}));
    EXPECT_FLOAT_EQ(table->noteCardLabels().front()->positionX(), 55);
    EXPECT_FLOAT_EQ(table->noteCardLabels().back()->positionX(), 489);

    // Left alone the clocks run out and hosting plays. Until the round's first
    // move the strip shows the last numbers it had (a full deck at first);
    // from then on, whenever the two computers' hands have not changed for
    // 0.6 s of a running round, it shows them.
    std::vector<int> last = computersHold();
    double stable = 0;
    int checked = 0, rounds = 0;
    bool wasOver = false;
    for (double t = 0; t < 150 && rounds < 2; t += 0.1) {
        runFor(0.1);
        const bool over = ddzProject::CheckCurrentPlayEnd() != -1;
        if (over && !wasOver) ++rounds;
        wasOver = over;
        const std::vector<int> now = computersHold();
        stable = now == last ? stable + 0.1 : 0;
        last = now;
        const int held = ddzProject::GetCardsCount(0) + ddzProject::GetCardsCount(1) + ddzProject::GetCardsCount(2);
        if (over || ddzProject::CheckisDecideLord() == -1 || held >= 54 || stable < 0.6 || table->noteCardLabels().size() != 15) continue;
        ASSERT_EQ(shown(), now) << "at " << t << " s";
        ++checked;
    }
    EXPECT_EQ(rounds, 2) << "two rounds were played";
    EXPECT_GT(checked, 20);
    EXPECT_EQ(named("notecardbg"), 1);
    EXPECT_EQ(named("notecardbtn"), 1);
}

TEST_F(NoteCardTest, WithTooFewCoinsTheOfferSaysSoAndGrantsNothing) {
    openDealt(1010);
    const int left = 400;
    ASSERT_EQ(ddzProject::manager_DataEntryTryGold(left - coins()), 0);
    buy();
    EXPECT_EQ(coins(), left);
    EXPECT_EQ(PersonData::getInstance()->getNoteCardIsUse(), 0);
    EXPECT_EQ(node("notecardbg"), nullptr);
    EXPECT_EQ(onScene("notecardlayer"), nullptr);
    EXPECT_FALSE(NoteCardDialog::isOpen);
    const auto toasts = host->toasts();
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), YInternationWords::getTips("jbbz"));
}

TEST_F(NoteCardTest, TheStripSlidesDownAndUpAndTheButtonShowsAndHidesIt) {
    openDealt(1010);
    buy();
    eng::Node* strip = node("notecardbg");
    ASSERT_NE(strip, nullptr);
    eng::Node* slide = strip->childByName("notecardslide");
    ASSERT_NE(slide, nullptr);
    EXPECT_FLOAT_EQ(strip->positionY(), 50);
    EXPECT_NE(slide->childByTag(70), nullptr);
    tapAt(centreOf(slide));
    runFor(0.2);
    EXPECT_FLOAT_EQ(strip->positionY(), -22);
    EXPECT_EQ(slide->childByTag(70), nullptr);
    EXPECT_NE(slide->childByTag(83), nullptr);
    // Slid down, the button still shows above the screen's bottom edge.
    EXPECT_GT(centreOf(slide).y, 0);
    tapAt(centreOf(slide));
    runFor(0.2);
    EXPECT_FLOAT_EQ(strip->positionY(), 50);
    EXPECT_NE(slide->childByTag(82), nullptr);
    EXPECT_EQ(slide->childByTag(83), nullptr);

    // The purchase left the "shown" mark clear: the first touch of the
    // counter button keeps the strip up, the second hides it, a third shows it.
    ASSERT_TRUE(tap("notecardbtn"));
    EXPECT_TRUE(strip->isVisible());
    ASSERT_TRUE(tap("notecardbtn"));
    EXPECT_FALSE(strip->isVisible());
    ASSERT_TRUE(tap("notecardbtn"));
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(onScene("notecardlayer"), nullptr) << "with the perk running no offer opens";
}

TEST_F(NoteCardTest, TenRoundsLeaveOneButtonAndOneHiddenStrip) {
    openDealt(1010);
    PersonData::getInstance()->BuyNoteCard(7);
    for (int i = 0; i < 10; ++i) {
        table->NewGameStart2();
        frames(1);
    }
    EXPECT_EQ(named("notecardbtn"), 1);
    EXPECT_EQ(named("notecardbg"), 1);
    eng::Node* strip = node("notecardbg");
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->isVisible()) << "a round start builds the strip hidden";
    EXPECT_EQ(strip->childCount(), 16u) << "the slide button and fifteen numbers";
}

// Both dialogs of the counter and the wild cards go with their table: a new
// table opens them again.
TEST_F(NoteCardTest, TheOfferAndTheChooserCloseWithTheirTable) {
    CardTypeSel::registerWithTable();
    openDealt(1010);
    ASSERT_TRUE(tap("notecardbtn"));
    const int types[2] = {CT_SingleS, CT_Three2};
    CCard rows[2][20] = {};
    rows[0][0] = rows[1][0] = {0, 3};
    int chosen = 0;
    GameScene::links().readingChooser(2, types, rows, [&](int) { ++chosen; });
    ASSERT_NE(onScene("notecardlayer"), nullptr);
    ASSERT_NE(onScene("cardtypesellayer"), nullptr);
    openDealt(1010);   // the table replaced under both
    EXPECT_FALSE(NoteCardDialog::isOpen);
    EXPECT_FALSE(CardTypeSel::isOpen);
    ASSERT_TRUE(tap("notecardbtn"));
    EXPECT_NE(onScene("notecardlayer"), nullptr);
    GameScene::links().readingChooser(2, types, rows, [&](int) { ++chosen; });
    EXPECT_NE(onScene("cardtypesellayer"), nullptr);
    EXPECT_EQ(chosen, 0);
}

}  // namespace
