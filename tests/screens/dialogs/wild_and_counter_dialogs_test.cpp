// The reading chooser (its rows, a tap, drags, a second tap, too many rows)
// and the card counter's offer (buy, cancel, a second Show, the price line).
#include <gtest/gtest.h>

#include <vector>

#include "core/director.h"
#include "screens/dialogs/card_type_sel.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/note_card_dialog.h"
#include "screens/harness.h"
#include "text/label.h"
#include "widgets/scroll_view.h"

namespace {

// Feeds the chooser made-up readings and taps or drags its rows, then does the same for its trial
// form and for the card counter's offer. A tap in the normal form stores the reading's type in
// CardTypeSel::selectType at once, while the callback and the closing follow a moment later; the
// fixture's callback copies that value into chosen. Tests therefore check the static right after a
// tap and chosen only after running some time. Loops that open the chooser repeatedly must have it
// closed before the next Show.
class ChooserTest : public screen_test::ScreenHarness {
protected:
    void SetUp() override {
        ScreenHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        open(eng::create<eng::Scene>());
    }
    eng::Node* onScene(const char* name) const {
        eng::Scene* s = eng::Director::instance().runningScene();
        return s ? s->childByName(name) : nullptr;
    }
    // Each step passes null on, so a missing layer ends in a failed ASSERT_NE in the test and not
    // in a crash here.
    eng::Node* list() const {
        eng::Node* layer = onScene("cardtypesellayer");
        eng::Node* bg = layer ? layer->childByName("cardtypeselbg") : nullptr;
        return bg ? bg->childByName("readinglist") : nullptr;
    }
    eng::Node* row(int i) const {
        eng::Node* l = list();
        return l ? l->childByName("row" + std::to_string(i)) : nullptr;
    }
    eng::Node* rowView(int i) const {
        eng::Node* r = row(i);
        return r ? r->childByName("rowview") : nullptr;
    }
    // n readings of types 5, 12, 6, ... with rows 3 3 4 ... of n + 2 cards.
    void show(int n, const std::vector<int>& types) {
        // The array outlives one call, so cards from a longer earlier show would otherwise remain
        // behind the new ones.
        for (auto& r : rows)
            for (CCard& c : r) c = {};
        for (int i = 0; i < n; ++i) {
            rows[i][0] = {1, 3};
            rows[i][1] = {2, 3};
            rows[i][2] = {5, 4};
            // Row i gets i further cards: row 0 keeps its three, row 2 adds values 8 and 9 and has
            // five. Unused entries stay zero and make no picture.
            for (int c = 3; c < 3 + i; ++c) rows[i][c] = {0, static_cast<signed char>(5 + c)};
        }
        // The value is read when the callback runs, so chosen shows what a caller would find there
        // and how often it was called.
        CardTypeSel::Show(n, types.data(), rows, [this](eng::Node* arg) {
            EXPECT_EQ(arg, nullptr);
            chosen.push_back(CardTypeSel::selectType);
        });
    }
    // Eight rows, two more than the chooser displays, so that the limit can be tested with real
    // data behind it.
    CCard rows[8][20] = {};
    std::vector<int> chosen;
};

TEST_F(ChooserTest, RowsStandSeventyFiveApartAndTwoRowsAreLifted) {
    struct Case {
        int n;
        float topRowTop;
    };
    // Two rows stand 37 higher than the rule for three or more gives.
    for (const Case c : {Case{2, 187}, Case{3, 225}, Case{6, 450}}) {
        SCOPED_TRACE(c.n);
        // Always hands over six types; show() passes n along, so the shorter cases use only the
        // first ones.
        show(c.n, {5, 12, 6, 7, 8, 13});
        ASSERT_NE(row(c.n - 1), nullptr);
        // From three rows on the top is 75 times n, giving 225 and 450. Two rows would give 150
        // and stand at 187 with the lift of 37.
        EXPECT_FLOAT_EQ(row(0)->positionY(), c.topRowTop);
        EXPECT_FLOAT_EQ(row(0)->positionY() - row(1)->positionY(), 75);
        // Cards 3, 3, 4: 20 apart for the same value, 50 for the next.
        auto* view = dynamic_cast<eng::ScrollView*>(rowView(0));
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->children().size(), 3u);
        // The first card stands at 27, the equal one at 27 + 20 = 47 and the next value at 47 + 50
        // = 97.
        EXPECT_FLOAT_EQ(view->children()[0]->positionX(), 27);
        EXPECT_FLOAT_EQ(view->children()[1]->positionX(), 47);
        EXPECT_FLOAT_EQ(view->children()[2]->positionX(), 97);
        // The substitute shows the wild picture of the value it stands for.
        auto* wild = dynamic_cast<CardSprite*>(view->children()[2]);
        ASSERT_NE(wild, nullptr);
        EXPECT_EQ(wild->getCardColor(), 5);
        // Nothing was chosen, so the layer is removed by hand and its flag handed over with it;
        // the next case needs the chooser closed.
        dialog_frame::removeNow(onScene("cardtypesellayer"), CardTypeSel::isOpen);
        frames(1);
    }
}

TEST_F(ChooserTest, ATapChoosesItsRowOnceAndTheFirstTapWins) {
    show(2, {5, 12});
    ASSERT_NE(rowView(1), nullptr);
    // Show resets the choice to -1, so a value left by an earlier chooser cannot pass for a new
    // one.
    EXPECT_EQ(CardTypeSel::selectType, -1);
    tapAt(centreOf(rowView(1)));
    // What is stored is the type of the row, here 12 for row 1, and not the row's index.
    EXPECT_EQ(CardTypeSel::selectType, 12);
    // A second tap, on the other row, before the chooser closes.
    tapAt(centreOf(rowView(0)));
    EXPECT_EQ(CardTypeSel::selectType, 12);
    // The choice is already fixed but the callback has not run yet; this gap is where a second tap
    // could interfere.
    EXPECT_TRUE(chosen.empty());
    runFor(0.12);
    ASSERT_EQ(chosen, std::vector<int>{12});
    EXPECT_EQ(onScene("cardtypesellayer"), nullptr);
    EXPECT_FALSE(CardTypeSel::isOpen);
    // Gives a callback from the second tap time to appear, if there were one.
    runFor(1);
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(ChooserTest, ADragNeverChoosesAndLeavesNoMarkOnTheRow) {
    struct Case {
        const char* name;
        eng::Vec2 by;
        bool cancel;
    };
    // The 90 units sideways stay on the row, whereas 160 upwards is more than two row heights of
    // 75 and leaves it.
    for (const Case c : {Case{"sideways, ended on the row", {-90, 0}, false},
                         Case{"sideways, cancelled", {-90, 0}, true},
                         Case{"off the row, cancelled", {0, 160}, true}}) {
        SCOPED_TRACE(c.name);
        chosen.clear();
        show(3, {5, 6, 12});
        ASSERT_NE(rowView(0), nullptr);
        const eng::Vec2 at = centreOf(rowView(0));
        drag(at, {at.x + c.by.x, at.y + c.by.y}, 8, c.cancel);
        // Well beyond the 0.12 seconds in which a tap is answered, so a choice that was merely
        // delayed would show up.
        runFor(0.3);
        EXPECT_TRUE(chosen.empty());
        ASSERT_NE(onScene("cardtypesellayer"), nullptr);
        EXPECT_EQ(CardTypeSel::selectType, -1);
        runFor(0.5);   // the bounce settles
        // The next tap on the same row chooses it.
        tapAt(centreOf(rowView(0)));
        runFor(0.12);
        EXPECT_EQ(chosen, std::vector<int>{5});
        EXPECT_EQ(onScene("cardtypesellayer"), nullptr);
    }
}

TEST_F(ChooserTest, NoMoreThanSixRowsAreReadAndNoReadingsShowNothing) {
    show(8, {5, 6, 7, 8, 9, 12, 13, 5});
    // Rows count from 0, so row5 is the sixth and last one; row6 must be missing although its
    // cards were supplied.
    EXPECT_NE(row(5), nullptr);
    EXPECT_EQ(row(6), nullptr);
    dialog_frame::removeNow(onScene("cardtypesellayer"), CardTypeSel::isOpen);
    frames(1);
    // With a count of 0 the null arrays and the empty callback are acceptable, and the flag must
    // stay down or later Shows would be taken for repeats.
    CardTypeSel::Show(0, nullptr, nullptr, {});
    EXPECT_EQ(onScene("cardtypesellayer"), nullptr);
    EXPECT_FALSE(CardTypeSel::isOpen);
}

TEST_F(ChooserTest, TheTrialFormHasItsOwnFlagAndChoosesTheTappedRowAtOnce) {
    int called = 0;
    CardTypeSel::Show(3, [&](eng::Node*) {
        ++called;
        // Here selectType holds the row's index, 2 for shake2, and it has to be set before the
        // callback runs.
        EXPECT_EQ(CardTypeSel::selectType, 2);
    });
    EXPECT_TRUE(CardTypeSel::trialOpen);
    EXPECT_FALSE(CardTypeSel::isOpen);
    eng::Node* l = list();
    ASSERT_NE(l, nullptr);
    eng::Node* shake = l->childByName("shake2");
    ASSERT_NE(shake, nullptr);
    auto* view = dynamic_cast<eng::ScrollView*>(shake->childByName("rowview"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->children().size(), 10u);
    // The tenth card at 477 fits a first card at 27 followed by nine steps of 50.
    EXPECT_FLOAT_EQ(view->children()[9]->positionX(), 477);
    EXPECT_FLOAT_EQ(view->innerContainerSize().width, 648);
    tapAt(centreOf(view));
    // No time is run after the tap: unlike the normal form, this one calls back and closes within
    // the tap itself.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(onScene("cardtypesellayer"), nullptr);
    EXPECT_FALSE(CardTypeSel::trialOpen);
}

TEST_F(ChooserTest, TheOfferBuysOnlyOnBuyAndASecondShowOnlyReplacesTheSlot) {
    int bought = 0, second = 0;
    NoteCardDialog::Show([&](eng::Node*) { ++bought; });
    eng::Node* layer = onScene("notecardlayer");
    ASSERT_NE(layer, nullptr);
    eng::Node* bg = layer->childByName("notecardbg");
    ASSERT_NE(bg, nullptr);
    auto* line = dynamic_cast<eng::Label*>(bg->childByName("notecardtext2"));
    ASSERT_NE(line, nullptr);
    // One sentence: the words before the price, the price, the coin word.
    EXPECT_EQ(line->text(), YInternationWords::chineseWord("notecard2") + "500" + YInternationWords::chineseWord("coin"));
    // The second search starts three characters on, just behind the first 500, so the price may
    // appear only once.
    EXPECT_EQ(line->text().find("500", line->text().find("500") + 3), std::string::npos);

    NoteCardDialog::Show([&](eng::Node*) { ++second; });
    ASSERT_NE(onScene("notecardlayer"), nullptr);
    // Uses the bg found before the second Show, as the open layer is kept. Its button still runs
    // the first callback: bought becomes 1 and second stays 0.
    tapAt(centreOf(bg->childByName("buybtn")));
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(onScene("notecardlayer"), nullptr);
    EXPECT_FALSE(NoteCardDialog::isOpen);

    // Opening again works because buying cleared the flag; bought staying at 1 then shows that
    // cancel does not call back.
    NoteCardDialog::Show([&](eng::Node*) { ++bought; });
    layer = onScene("notecardlayer");
    ASSERT_NE(layer, nullptr);
    tapAt(centreOf(layer->childByName("notecardbg")->childByName("cancelbtn")));
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(onScene("notecardlayer"), nullptr);
    EXPECT_FALSE(NoteCardDialog::isOpen);
}

}  // namespace
