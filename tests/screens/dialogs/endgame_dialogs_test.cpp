// The endgame level's dialogs on their own: the result page's bonus, its next
// button's decisions and its ways out; the tips-pack notice; the solution
// guide's cards against the levels' deals and its strip's layout.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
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
#include "widgets/scroll_view.h"

namespace {

using screen_test::ScreenHarness;
using Play = PlayOrderDialog::Play;

// Fixture for dialogs opened straight over a scene, with no lobby or table built behind them. Two
// bare scenes serve as the table and the lobby, each with one named layer. The tests find nodes by
// name, tap them and read the dialogs' static isOpen flags. The result page's two ways on are seen
// through the counters that showResult's callbacks raise.
class EndgameDialogsTest : public ScreenHarness {
protected:
    void SetUp() override {
        ScreenHarness::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone, so it has
        // to be asked for here before a scene is opened.
        if (IsSkipped() || HasFatalFailure()) return;
        // Leaving a dialog for the lobby ends in the scene this link makes. The layer's name is
        // what inLobby compares, so the two must stay the same.
        GameScene::links().lobby = [] {
            eng::Scene* s = eng::create<eng::Scene>();
            eng::Layer* l = eng::create<eng::Layer>();
            l->setName("lobby");
            s->addChild(l);
            return s;
        };
        eng::Scene* s = eng::create<eng::Scene>();
        eng::Layer* l = eng::create<eng::Layer>();
        l->setName("table");
        s->addChild(l);
        open(s);
    }
    eng::Node* onScene(const char* name) const {
        eng::Scene* s = eng::Director::instance().runningScene();
        return s ? s->childByName(name) : nullptr;
    }
    // Gives null both when the page is closed and when the path is not found. A dynamic_cast of
    // that null stays null, so a test that expects an absent node must first know that the page is
    // open.
    eng::Node* page(const std::string& path) const {
        eng::Node* layer = onScene("endingoverlayer");
        return layer ? layer->findByPath("endingoverbg/" + path) : nullptr;
    }
    // A fatal assertion leaves just this helper: on a null node the failure is recorded, nothing
    // is tapped and the calling test goes on.
    void tapNode(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        tapAt(centreOf(n));
    }
    bool inLobby() const { return screen() && screen()->name() == "lobby"; }
    // Each callback adds 1 for a null node and 100 for any other, so one number proves both the
    // count of calls and their argument. Six retries with null give 6; a single one with a node
    // would give at least 100.
    void showResult(int success, int id) {
        EndingOver::Show(
            success, id, [this](eng::Node* n) { retried += n == nullptr ? 1 : 100; },
            [this](eng::Node* n) { advanced += n == nullptr ? 1 : 100; });
    }

    // GoogleTest builds a new fixture for each test, so both start at 0 there; loops inside a test
    // reset them where a row needs its own count.
    int retried = 0, advanced = 0;
};

// The first-clear bonus: paid once, for a level above the record, recorded
// only when the coins really came in; the line shows the amount paid.
TEST_F(EndgameDialogsTest, TheFirstClearBonusIsPaidOnceAndRecordedOnlyWhenCredited) {
    // A cleared level is recorded as its id plus one. Record 4021 therefore means 4020 is done and
    // 4030 still pays, while 4031 means 4030 itself has been paid and a second clear brings
    // nothing.
    struct Case {
        const char* what;
        int record;    // stored before (0: none)
        int coins;
        int success, id;
        int paid;      // coins in, and whether the line shows
        int recordAfter;
    } cases[] = {
        {"first clear", 0, 1000, 1, 4010, 5000, 4011},
        {"a level above the best", 4021, 1000, 1, 4030, 5000, 4031},
        {"the best level again", 4031, 1000, 1, 4030, 0, 4031},
        {"a lower level", 4051, 1000, 1, 4020, 0, 4051},
        {"a lost level", 0, 1000, 0, 4010, 0, 0},
        {"coins at their top: refused", 0, INT_MAX, 1, 4010, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The setter adds one to its argument: 4020 stores 4021, and -1 stores 0, which stands for
        // no record.
        PersonData::getInstance()->setRarckCount(c.record - 1);   // stores the record itself
        ddzProject::Session()->Set_Score(c.coins);
        showResult(c.success, c.id);
        ASSERT_TRUE(EndingOver::isOpen);
        // Coins were set just before Show, so the difference is this row's payment alone. At
        // INT_MAX another 5000 would not fit in an int; the credit is refused and the difference
        // stays 0.
        EXPECT_EQ(coins() - c.coins, c.paid);
        // A refused credit leaves the record at 0, so the bonus is not used up by a clear that
        // paid nothing.
        EXPECT_EQ(PersonData::getInstance()->getRarckCount(), c.recordAfter);
        auto* bonus = dynamic_cast<eng::Label*>(page("bonusgold"));
        if (c.paid) {
            ASSERT_NE(bonus, nullptr);
            EXPECT_EQ(bonus->text(), YInternationWords::getTips("bonusgold") + std::to_string(c.paid));
        } else {
            EXPECT_EQ(bonus, nullptr);
        }
        auto* banner = dynamic_cast<eng::Sprite*>(page("banner"));
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->pictureName(), c.success ? "img_ddz_cj_pjcg.png" : "img_ddz_cj_pjsb.png");
        // A second Show while up changes nothing, pays nothing.
        const int before = coins();
        showResult(c.success, c.id);
        EXPECT_EQ(coins(), before);
        // Retry closes the page at once, without a frame being run. The next row needs that, since
        // a Show while the page is up does nothing.
        tapNode(page("retrybtn"));
        EXPECT_FALSE(EndingOver::isOpen);
        EXPECT_EQ(onScene("endingoverlayer"), nullptr);
    }
    // One retry per row, each with a null node; the second Show in a row adds no call of its own.
    EXPECT_EQ(retried, static_cast<int>(std::size(cases)));
    EXPECT_EQ(advanced, 0);
}

// The next button: lit only for an open next level below the last, and its
// press goes on, asks first, or sends a player without the fee to the lobby.
TEST_F(EndgameDialogsTest, TheNextButtonDecidesFromTheStatesAndTheCoinsReadAtShow) {
    // Grey is a disabled button. Next runs the callback at once, Notice runs it after the player
    // agrees in a second dialog, and Lobby leaves with a toast and without the callback.
    enum Outcome { Grey, Next, Notice, Lobby };
    // For level 4030 the next is 4040 and the one after is 4050. With 4050 open, going on needs no
    // coins; with it locked, 600 coins lead to the notice and 499 to the lobby. Level 4010 goes on
    // with 0 coins although 4030 is locked.
    struct Case {
        const char* what;
        int id;
        std::vector<int> open;   // levels opened beyond the first
        int coins;
        Outcome outcome;
    } cases[] = {
        {"next level locked", 4030, {4020, 4030}, 9000, Grey},
        {"the first level's next runs at once", 4010, {4020}, 0, Next},
        {"next open, the one after too", 4030, {4020, 4030, 4040, 4050}, 0, Next},
        {"next open, the one after locked, coins enough", 4030, {4020, 4030, 4040}, 600, Notice},
        {"next open, the one after locked, too few coins", 4030, {4020, 4030, 4040}, 499, Lobby},
        {"the last level, even with the id after it open", 4100,
         {4020, 4030, 4040, 4050, 4060, 4070, 4080, 4090, 4100, 4110}, 9000, Grey},
    };
    int fresh = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A record of its own: only the first level is open.
        const std::string dir = data.path() + "/case" + std::to_string(++fresh);
        // Opened levels are kept in the record, so a row run on the former row's directory would
        // find its levels open. The old record is closed, a new directory takes its place, and the
        // check that 4020 is locked proves the start is fresh.
        ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
        ASSERT_EQ(ddzProject::UnInit(), 0);
        ASSERT_EQ(ddzProject::Init(dir.c_str()), 0);
        ASSERT_EQ(ddzProject::manager_GetPlayMode(4020), 0);
        for (int id : c.open) ddzProject::manager_OpenPlayMode(id);
        ddzProject::Session()->Set_Score(c.coins);
        advanced = 0;
        // A lost result is shown on purpose. A first clear would pay 5000 coins, and the row with
        // 499 could then hold more than the fee.
        showResult(0, c.id);
        auto* next = dynamic_cast<eng::Button*>(page("nextbtn"));
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->isTouchEnabled(), c.outcome != Grey);
        // Coins gained while the page is up do not change the decision.
        ddzProject::manager_DataEntryTryGold(100000);
        // The grey button is tapped too, to show that a press on it does nothing. In the lobby row
        // the player by now holds 100499 coins, yet the press still follows the 499 read at Show.
        tapNode(next);
        switch (c.outcome) {
        case Grey:
            EXPECT_TRUE(EndingOver::isOpen);
            EXPECT_EQ(advanced, 0);
            // The page is still up after a dead press. Retry closes it, so that the check shared
            // by all outcomes holds and the next row can open its own page.
            tapNode(page("retrybtn"));
            break;
        case Next:
            EXPECT_FALSE(EndingOver::isOpen);
            EXPECT_EQ(advanced, 1);
            break;
        case Notice: {
            // The result page is already gone while the notice waits for an answer, and the
            // callback has not run yet.
            EXPECT_FALSE(EndingOver::isOpen);
            EXPECT_EQ(advanced, 0);
            ASSERT_TRUE(EndTipDialog::isOpen);
            eng::Node* bg = onScene(notices::kExitLayer)->childByName(notices::kExitBackground);
            std::vector<eng::Node*> buttons;
            // The notice's buttons are picked by type, in child order. The second one is the
            // button that goes on, so a change of the order in which they are added would break
            // this tap.
            for (eng::Node* n : bg->children())
                if (dynamic_cast<eng::Button*>(n)) buttons.push_back(n);
            ASSERT_EQ(buttons.size(), 2u);
            tapNode(buttons[1]);
            EXPECT_EQ(advanced, 1);
            break;
        }
        case Lobby:
            EXPECT_EQ(advanced, 0);
            // The new scene is not there at the moment of the tap; it needs some time to run
            // before the screen can be checked.
            runFor(0.1);
            EXPECT_TRUE(inLobby());
            EXPECT_NE(host->toasts().size(), 0u);
            // An empty scene replaces the lobby, so the next row's page does not open over it.
            open(eng::create<eng::Scene>());
            break;
        }
        EXPECT_FALSE(EndingOver::isOpen);
    }
}

// Both ways out close the page at once and change the scene a little later. The callbacks belong
// to retry and next, so neither counter may move here.
TEST_F(EndgameDialogsTest, TheLobbyAndCloseButtonsLeaveForTheLobbyWithoutACallback) {
    for (const char* way : {"lobbybtn", "closebtn"}) {
        SCOPED_TRACE(way);
        // The round before ended in the lobby. Without a new scene inLobby would be true from the
        // start and would prove nothing for the second button.
        open(eng::create<eng::Scene>());
        showResult(0, 4010);
        tapNode(page(way));
        EXPECT_FALSE(EndingOver::isOpen);
        runFor(0.5);
        EXPECT_TRUE(inLobby());
        EXPECT_EQ(retried + advanced, 0);
        // The page can open again in the new scene.
        showResult(0, 4010);
        EXPECT_TRUE(EndingOver::isOpen);
        tapNode(page("retrybtn"));
        EXPECT_EQ(retried, 1);
        // Back to 0, because the next round expects the sum of both counters to be 0 after its way
        // out.
        retried = 0;
    }
}

// Each guide line holds exactly the level's dealt cards (the hand with the
// bottom cards), as the table deals them.
TEST_F(EndgameDialogsTest, EachGuideLineIsTheLevelsDealtCards) {
    // Levels 1 to 10 map to the ids 4010 to 4100 in steps of ten.
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        CCard dealt[20] = {};
        const int n = ddzProject::GetCrackDealCards(4000 + 10 * level, dealt, 20);
        ASSERT_GT(n, 0);
        // The guide orders its cards by play and the deal by hand, so order is dropped. A multiset
        // still counts duplicates: a card listed twice in the guide would not match a deal that
        // holds it once.
        std::multiset<std::pair<int, int>> deal, guide;
        for (int i = 0; i < n; ++i) deal.insert({dealt[i].color, dealt[i].value});
        for (const Play& p : PlayOrderDialog::line(level))
            for (const CCard& c : p) guide.insert({c.color, c.value});
        EXPECT_EQ(guide, deal);
        // The table's own deal: the session's hand after the level is dealt.
        if (level >= 2) {
            // Level 1 is open in a fresh record; the later ones have to be opened before they can
            // be chosen and dealt.
            ASSERT_EQ(ddzProject::manager_OpenPlayMode(4000 + 10 * level), 0);
        }
        ddzProject::Session()->Set_Score(10000);
        ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(4000 + 10 * level), 0);
        ASSERT_EQ(ddzProject::NewGame(), 0);
        CCard *left = nullptr, *center = nullptr, *right = nullptr;
        ASSERT_EQ(ddzProject::GetCards(&left, &center, &right), 0);
        std::multiset<std::pair<int, int>> hand;
        // The centre hand is the one whose size is counted under index 1.
        for (int i = 0; i < ddzProject::GetCardsCount(1); ++i) hand.insert({center[i].color, center[i].value});
        EXPECT_EQ(hand, deal);
    }
    CCard out[20];
    // An id past the last level, an id of another mode and a null buffer all give -1. A buffer too
    // small for the hand is no error: with room for 3, 3 cards are written and 3 is returned.
    EXPECT_EQ(ddzProject::GetCrackDealCards(4120, out, 20), -1);
    EXPECT_EQ(ddzProject::GetCrackDealCards(1010, out, 20), -1);
    EXPECT_EQ(ddzProject::GetCrackDealCards(4010, nullptr, 20), -1);
    EXPECT_EQ(ddzProject::GetCrackDealCards(4010, out, 3), 3);
    EXPECT_TRUE(PlayOrderDialog::line(0).empty());
    EXPECT_TRUE(PlayOrderDialog::line(11).empty());
}

// Tied to PlayOrderDialog::line: the number of plays and cards, the first play's cards and the
// last card's place are all worked out from it, then looked up in the strip.
TEST_F(EndgameDialogsTest, TheGuidesStripLaysOutEachLine) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        PlayOrderDialog::Show(level);
        ASSERT_TRUE(PlayOrderDialog::isOpen);
        PlayOrderDialog::Show(level);   // a second Show does nothing
        eng::Scene* scene = eng::Director::instance().runningScene();
        int layers = 0;
        // The comparison adds 0 or 1, so this counts the dialog's layers in the scene.
        for (eng::Node* n : scene->children()) layers += n->name() == "playorderlayer";
        EXPECT_EQ(layers, 1);
        auto* strip = dynamic_cast<eng::ScrollView*>(onScene("playorderlayer")->findByPath("playorderbg/strip"));
        ASSERT_NE(strip, nullptr);
        const std::vector<Play> plays = PlayOrderDialog::line(level);
        std::size_t cards = 0;
        for (const Play& p : plays) cards += p.size();
        std::size_t cardNodes = 0, arrows = 0;
        float firstX = 1e9f;
        // A child that is no CardSprite counts as an arrow, so any other kind of node added to the
        // strip would upset the arrow count below.
        for (eng::Node* n : strip->children()) {
            if (auto* c = dynamic_cast<CardSprite*>(n)) {
                ++cardNodes;
                firstX = std::min(firstX, c->positionX());
            } else {
                ++arrows;
            }
        }
        EXPECT_EQ(cardNodes, cards);
        EXPECT_EQ(arrows, plays.size() - 1) << "an arrow after each play but the last";
        EXPECT_FLOAT_EQ(firstX, 93);
        // Cards are named by play index and card index, both from 0: the fifth card of the third
        // play is count24.
        const std::string lastName = "count" + std::to_string(plays.size() - 1) + std::to_string(plays.back().size() - 1);
        eng::Node* last = strip->childByName(lastName);
        ASSERT_NE(last, nullptr);
        // The scrolled width ends 93 past the last card's position, the same distance as the first
        // card has from the left.
        EXPECT_FLOAT_EQ(strip->innerContainerSize().width, last->positionX() + 93);
        // The cards shown are the line's, in order, colours included.
        auto* second = dynamic_cast<CardSprite*>(strip->childByName(plays[0].size() > 1 ? "count01" : "count10"));
        if (plays[0].size() > 1) {
            ASSERT_NE(second, nullptr);
            // Cards within one play stand 30 apart: 93 + 30 = 123.
            EXPECT_FLOAT_EQ(second->positionX(), 123);
            EXPECT_EQ(second->getCardColor(), plays[0][1].color);
            EXPECT_EQ(second->getCardValue(), plays[0][1].value);
        }
        tapNode(onScene("playorderlayer")->findByPath("playorderbg/closebtn"));
        EXPECT_FALSE(PlayOrderDialog::isOpen);
        runFor(0.5);
        EXPECT_EQ(onScene("playorderlayer"), nullptr);
    }
    // Level 8 begins with an unnamed single at 93.
    PlayOrderDialog::Show(8);
    auto* strip = dynamic_cast<eng::ScrollView*>(onScene("playorderlayer")->findByPath("playorderbg/strip"));
    // A first play of one card gets no name, so the strip's first named card is the first of the
    // second play. It stands at 93 + 63 + 88 = 244: a new play begins 151 after the single,
    // against 30 between cards of one play.
    EXPECT_EQ(strip->childByName("count00"), nullptr);
    ASSERT_NE(strip->childByName("count10"), nullptr);
    EXPECT_FLOAT_EQ(strip->childByName("count10")->positionX(), 93 + 63 + 88);
    tapNode(onScene("playorderlayer")->findByPath("playorderbg/closebtn"));
    runFor(0.5);
    // A level outside 1..10: the frame and an empty strip.
    PlayOrderDialog::Show(12);
    strip = dynamic_cast<eng::ScrollView*>(onScene("playorderlayer")->findByPath("playorderbg/strip"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->childCount(), 0u);
}

// Shown twice before the confirm: had the second Show built another layer, one would still be
// found after the tap. Confirm removes the layer at once, whereas after the close button the flag
// drops first and the layer is looked for half a second later.
TEST_F(EndgameDialogsTest, TheTipsPackConfirmOpensTheGuideAndChangesNothingStored) {
    const int start = coins();
    EndingPackDialog::Show(4);
    EndingPackDialog::Show(4);
    ASSERT_TRUE(EndingPackDialog::isOpen);
    eng::Node* bg = onScene("endingpacklayer")->childByName("endingpackbg");
    ASSERT_NE(bg, nullptr);
    tapNode(bg->childByName("confirmbtn"));
    EXPECT_FALSE(EndingPackDialog::isOpen);
    EXPECT_EQ(onScene("endingpacklayer"), nullptr);
    EXPECT_TRUE(PlayOrderDialog::isOpen);
    EXPECT_EQ(coins(), start);
    // The stored guide count stays 0 and the coins are unchanged, so opening the guide from here
    // neither charges nor grants anything.
    EXPECT_EQ(PersonData::getInstance()->getCrarckGuide(), 0);
    tapNode(onScene("playorderlayer")->findByPath("playorderbg/closebtn"));
    runFor(0.5);

    EndingPackDialog::Show(4);
    tapNode(onScene("endingpacklayer")->findByPath("endingpackbg/closebtn"));
    EXPECT_FALSE(EndingPackDialog::isOpen);
    EXPECT_FALSE(PlayOrderDialog::isOpen);
    runFor(0.5);
    EXPECT_EQ(onScene("endingpacklayer"), nullptr);
}

}  // namespace
