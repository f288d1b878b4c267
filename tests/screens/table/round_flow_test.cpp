// Whole rounds at the table on a pinned clock: played by taps (bids, doubles,
// hint, play, pass) and by hosting, through the settlement dialog to the next
// round; the turn clock's time-outs in each phase and its tick sounds; the
// round start's coin check and the leave confirmation.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/director.h"
#include "screens/dialogs/leave_dialog.h"
#include "screens/dialogs/settlement_dialog.h"
#include "screens/harness.h"
#include "screens/services/words.h"
#include "text/label.h"

namespace {

using screen_test::TableHarness;

class RoundFlowTest : public TableHarness {
protected:

    eng::Node* onScene(const char* name) const {
        eng::Scene* s = eng::Director::instance().runningScene();
        return s ? s->childByName(name) : nullptr;
    }
    // Steps 0.1 s at a time until `done` holds or `limit` seconds have passed.
    bool runUntil(const std::function<bool()>& done, double limit) {
        for (double t = 0; t < limit; t += 0.1) {
            if (done()) return true;
            runFor(0.1);
        }
        return done();
    }
    std::string text(const std::string& path) const {
        auto* label = nodeAs<eng::Label>(path);
        return label ? label->text() : "<none>";
    }
    int alarms() const {
        const auto calls = audio->calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const auto& c) {
            return c.path.find("alarm") != std::string::npos;
        }));
    }
    // A lobby stand-in: an empty scene whose layer is named "lobby".
    void withLobby() {
        GameScene::links().lobby = [] {
            eng::Scene* s = eng::create<eng::Scene>();
            eng::Layer* l = eng::create<eng::Layer>();
            l->setName("lobby");
            s->addChild(l);
            return s;
        };
    }
    bool inLobby() const { return screen() && screen()->name() == "lobby"; }
    // Taps whatever button of the user's turn is up; true when one was.
    bool playByTaps() {
        for (const char* b : {"jdzbtn", "qdzbtn", "jbbbtn", "cantbeatbtn"})
            if (node(b)) return tap(b), true;
        if (node("playcardbtn")) {
            if (ddzProject::GetMyCurrentMustOutCards() != 0) {
                EXPECT_TRUE(tap("tipscardbtn"));
                EXPECT_FALSE(table->selectedCards().empty()) << "the hint raises a play";
            } else {
                tapCard(0);
            }
            EXPECT_TRUE(tap("playcardbtn"));
            return true;
        }
        return false;
    }
};

TEST_F(RoundFlowTest, ARoundPlayedByTapsReachesTheSettlementAndTheNextRound) {
    openDealt(1010);
    int atDeal[3] = {};
    for (int seat = 0; seat < 3; ++seat) {
        UserInfo_st info{};
        ASSERT_EQ(ddzProject::manager_GetPlayerInfo(&info, seat), 0);
        atDeal[seat] = info.m_Score;
    }
    // The first bidder is the user: its clock and the call pair at once.
    ASSERT_NE(node("bjdzbtn"), nullptr);
    ASSERT_NE(node("jdzbtn"), nullptr);
    ASSERT_NE(table->clockSprite(), nullptr);
    ASSERT_TRUE(tap("jdzbtn"));
    EXPECT_EQ(node("jdzbtn"), nullptr);
    EXPECT_EQ(node("bjdzbtn"), nullptr);
    bool doubled = false;
    const bool ended = runUntil(
        [&] {
            if (onScene("detaillayer")) return true;
            if (node("jbbbtn")) doubled = true;
            playByTaps();
            return false;
        },
        400);
    ASSERT_TRUE(ended) << "no settlement";
    EXPECT_TRUE(doubled) << "the user was offered a double";
    EXPECT_EQ(table->refusedMoves(), 0);
    EXPECT_FALSE(table->hosting());
    // The settled coins on the plates equal the stored ones.
    EXPECT_EQ(text("cmshake/cscore"), std::to_string(coins()));
    Manager_Account account{};
    ASSERT_EQ(ddzProject::manager_GetPlayEndAccount(&account), 0);
    EXPECT_EQ(account.m_CenterRemanderScore, coins());
    // The dialog shows the round's values.
    eng::Node* bg = onScene("detaillayer")->childByName("detailbg");
    ASSERT_NE(bg, nullptr);
    auto label = [&](const char* name) { return dynamic_cast<eng::Label*>(bg->childByName(name))->text(); };
    EXPECT_EQ(label("basescore"), std::to_string(table->baseScore()));
    EXPECT_EQ(label("doublemul"), ":" + std::to_string(table->doubleMul()));
    EXPECT_EQ(label("totalmul"), std::to_string(account.m_springCount * table->bombMul() * table->doubleMul() *
                                                 table->grabMul()));
    // Each seat's change is what its coins moved by: the stake and the fee.
    EXPECT_GT(account.m_VerbScore, 0);
    EXPECT_EQ(label("centerchange"), DetialDialog::changeText(coins() - atDeal[1]));
    EXPECT_EQ(label("leftchange"), DetialDialog::changeText(account.m_LeftRemanderScore - atDeal[0]));
    EXPECT_EQ(label("rightchange"), DetialDialog::changeText(account.m_RightRemanderScore - atDeal[2]));
    // The next round after the 20 s countdown, without a touch.
    runFor(19.9);
    EXPECT_NE(onScene("detaillayer"), nullptr);
    runFor(0.2);
    EXPECT_EQ(onScene("detaillayer"), nullptr);
    EXPECT_EQ(table->handCards().size(), 17u);
    EXPECT_NE(node("jdzbtn"), nullptr) << "the next round's call buttons";
}

TEST_F(RoundFlowTest, LeftAloneTheClocksRunOutAndHostingPlaysTheRound) {
    openDealt(1010);
    const bool ended = runUntil([&] { return onScene("detaillayer") != nullptr; }, 600);
    ASSERT_TRUE(ended);
    EXPECT_EQ(table->refusedMoves(), 0);
    EXPECT_EQ(text("cmshake/cscore"), std::to_string(coins()));
    EXPECT_EQ(node("HOSTING_BTN") ? node("HOSTING_BTN")->isVisible() : false, false) << "hosting off at the end";
    // Next round pressed: the dialog goes and a round is dealt.
    eng::Node* next = onScene("detaillayer")->childByName("nextbtn");
    ASSERT_NE(next, nullptr);
    tapAt(centreOf(next));
    EXPECT_EQ(onScene("detaillayer"), nullptr);
    EXPECT_EQ(table->handCards().size(), 17u);
}

TEST_F(RoundFlowTest, TheBidClockRunsOutAsTheDontCallButtonWithFiveTicks) {
    openDealt(1010);
    ASSERT_NE(table->clockLabel(), nullptr);
    EXPECT_EQ(table->clockLabel()->text(), "10");
    audio->clearCalls();
    runFor(9.9);
    EXPECT_EQ(table->clockLabel()->text(), "1");
    EXPECT_NE(node("bjdzbtn"), nullptr);
    runFor(0.2);
    EXPECT_EQ(alarms(), 5);
    EXPECT_EQ(node("bjdzbtn"), nullptr);
    EXPECT_EQ(node("jdzbtn"), nullptr);
    EXPECT_EQ(table->curSeat(), 2) << "the right computer bids next";
    EXPECT_FALSE(table->hosting()) << "a bid time-out turns no hosting on";
    // A computer's clock never ticks audibly.
    audio->clearCalls();
    runFor(2.0);
    EXPECT_EQ(alarms(), 0);
}

TEST_F(RoundFlowTest, DoubleAndPlayClocksRunOut) {
    openDealt(1010);
    ASSERT_TRUE(tap("jdzbtn"));
    // Wait for the double pair (grab buttons declined by tapping).
    ASSERT_TRUE(runUntil(
        [&] {
            if (node("bqdzbtn")) tap("bqdzbtn");
            return node("bjbbbtn") != nullptr || node("playcardbtn") != nullptr;
        },
        60));
    if (node("bjbbbtn")) {
        const int doubles = table->doubleMul();
        runFor(10.1);
        EXPECT_EQ(node("bjbbbtn"), nullptr);
        EXPECT_EQ(table->doubleMul(), doubles) << "a double time-out doubles nothing";
    }
    // The first play clock that runs out turns hosting on and plays or passes.
    ASSERT_TRUE(runUntil([&] { return node("playcardbtn") || node("cantbeatbtn"); }, 60));
    const bool lead = ddzProject::GetMyCurrentMustOutCards() == 0;
    const std::size_t hand = table->handCards().size();
    runFor(10.1);
    EXPECT_TRUE(table->hosting());
    EXPECT_EQ(node("playcardbtn"), nullptr);
    EXPECT_EQ(node("cantbeatbtn"), nullptr);
    EXPECT_EQ(node("ybqshake"), nullptr);
    EXPECT_EQ(table->handCards().size(), lead ? hand - 1 : hand);
    EXPECT_NE(node("HOSTING_BTN"), nullptr);
    EXPECT_NE(node("hostingbg"), nullptr);
    // Cancelling hosting hides the button and the strip.
    ASSERT_TRUE(tap("HOSTING_BTN"));
    EXPECT_FALSE(table->hosting());
    EXPECT_EQ(node("hostingbg"), nullptr);
    EXPECT_FALSE(node("HOSTING_BTN")->isVisible());
}

TEST_F(RoundFlowTest, TooFewCoinsShowTheToastAndTheLobby) {
    withLobby();
    openTable(1010);
    ASSERT_EQ(ddzProject::manager_DataEntryTryGold(-(coins() - 499)), 0);
    ASSERT_EQ(coins(), 499);
    runFor(0.99);
    EXPECT_FALSE(inLobby());
    runFor(0.02);
    EXPECT_TRUE(inLobby());
    ASSERT_FALSE(host->toasts().empty());
    EXPECT_EQ(host->toasts().back(), YInternationWords::getTips("jbbz"));
}

TEST_F(RoundFlowTest, ARefusedModeDealsNothingAndGoesBack) {
    withLobby();
    openTable(3);   // the facade deals no endgame level yet
    runFor(1.0);
    EXPECT_TRUE(inLobby());
}

TEST_F(RoundFlowTest, LeavingMidRoundAsksChargesAndGoesBack) {
    withLobby();
    openDealt(1010);
    const int before = coins();
    key(eng::kKeyBack);
    eng::Node* layer = onScene("exitlayer");
    ASSERT_NE(layer, nullptr);
    // The round goes on under the dialog; cancel returns to it.
    tapAt(centreOf(layer->childByName("exitbg")->childByName("cancelbtn")));
    EXPECT_EQ(onScene("exitlayer"), nullptr);
    EXPECT_EQ(coins(), before);
    key(eng::kKeyBack);
    layer = onScene("exitlayer");
    ASSERT_NE(layer, nullptr);
    tapAt(centreOf(layer->childByName("exitbg")->childByName("confirmbtn")));
    frames(1);
    EXPECT_LT(coins(), before) << "the leave penalty";
    EXPECT_TRUE(inLobby());
}

TEST_F(RoundFlowTest, TheBackKeyDuringTheSettlementChargesNothing) {
    withLobby();
    openDealt(1010);
    ASSERT_TRUE(runUntil([&] { return onScene("detaillayer") != nullptr; }, 600));
    const int after = coins();
    key(eng::kKeyBack);
    ASSERT_NE(onScene("exitlayer"), nullptr);
    tapAt(centreOf(onScene("exitlayer")->childByName("exitbg")->childByName("confirmbtn")));
    frames(1);
    EXPECT_EQ(coins(), after);
    EXPECT_TRUE(inLobby());
    // The settlement went with the table: the next table's round ends in its
    // own settlement, and the next round follows it.
    openDealt(1010);
    ASSERT_TRUE(runUntil([&] { return onScene("detaillayer") != nullptr; }, 600)) << "a frozen table";
    tapAt(centreOf(onScene("detaillayer")->childByName("nextbtn")));
    EXPECT_EQ(table->handCards().size(), 17u);
}

// The leave confirmation open while something else takes the table away: the
// next table still hears the back key and its back button.
TEST_F(RoundFlowTest, LeavingWithTheConfirmationOpenLeavesTheNextTableItsBackKey) {
    withLobby();
    // The coin check at the round start, under the open confirmation.
    openTable(1010);
    ASSERT_EQ(ddzProject::manager_DataEntryTryGold(-(coins() - 499)), 0);
    runFor(0.5);
    key(eng::kKeyBack);
    ASSERT_NE(onScene("exitlayer"), nullptr);
    runFor(0.6);
    ASSERT_TRUE(inLobby());
    ASSERT_EQ(PersonData::getInstance()->addGoldCount(20000), 0);
    openDealt(1010);
    key(eng::kKeyBack);
    ASSERT_NE(onScene("exitlayer"), nullptr) << "a deaf back key";
    tapAt(centreOf(onScene("exitlayer")->childByName("exitbg")->childByName("cancelbtn")));
    EXPECT_EQ(onScene("exitlayer"), nullptr);

    // The round ends while the confirmation waits, the settlement opens above
    // it and its back button leaves.
    key(eng::kKeyBack);
    ASSERT_NE(onScene("exitlayer"), nullptr);
    ASSERT_TRUE(runUntil([&] { return onScene("detaillayer") != nullptr; }, 600));
    tapAt(centreOf(onScene("detaillayer")->childByName("backbtn")));
    frames(1);
    ASSERT_TRUE(inLobby());
    openDealt(1010);
    ASSERT_TRUE(tap("topdownbtn"));
    runFor(0.3);
    tapAt(centreOf(table->topBar()->childByTag(GameScene::kStatusStripTag)->childByName("backbtn")));
    EXPECT_NE(onScene("exitlayer"), nullptr) << "a dead back button";
}

// The back key on the settlement: its countdown waits under the question, no
// round is dealt under it, and confirming charges nothing. Cancelled, the
// countdown goes on.
TEST_F(RoundFlowTest, TheSettlementWaitsUnderTheLeaveConfirmationAndConfirmingLateChargesNothing) {
    withLobby();
    openDealt(1010);
    ASSERT_TRUE(runUntil([&] { return onScene("detaillayer") != nullptr; }, 600));
    const int settled = coins();
    const int round = table->roundNumber();
    key(eng::kKeyBack);
    ASSERT_NE(onScene("exitlayer"), nullptr);
    runFor(10);
    tapAt(centreOf(onScene("exitlayer")->childByName("exitbg")->childByName("cancelbtn")));
    runFor(5);
    key(eng::kKeyBack);
    runFor(30);   // well past the 20 s of the countdown
    EXPECT_NE(onScene("detaillayer"), nullptr) << "the countdown waits";
    EXPECT_EQ(table->roundNumber(), round) << "no round dealt under the confirmation";
    tapAt(centreOf(onScene("exitlayer")->childByName("exitbg")->childByName("confirmbtn")));
    frames(1);
    EXPECT_EQ(coins(), settled) << "no charge for a round not seen";
    EXPECT_TRUE(inLobby());

    // Cancelled after a wait longer than the countdown: the countdown resumes
    // from where it stood and the next round comes 20 s later.
    openDealt(1010);
    ASSERT_TRUE(runUntil([&] { return onScene("detaillayer") != nullptr; }, 600));
    const int next = table->roundNumber() + 1;
    key(eng::kKeyBack);
    runFor(25);
    tapAt(centreOf(onScene("exitlayer")->childByName("exitbg")->childByName("cancelbtn")));
    runFor(18.9);
    EXPECT_NE(onScene("detaillayer"), nullptr);
    runFor(1.2);
    EXPECT_EQ(onScene("detaillayer"), nullptr);
    EXPECT_EQ(table->roundNumber(), next);
}

// A confirmation asked in the middle of a round that then ended under it: the
// next round takes it away, and the new round's own confirmation charges.
TEST_F(RoundFlowTest, AConfirmationOutlivedByItsRoundGoesWithItAndChargesNothing) {
    withLobby();
    openDealt(1010);
    key(eng::kKeyBack);
    ASSERT_NE(onScene("exitlayer"), nullptr);
    ASSERT_TRUE(runUntil([&] { return onScene("detaillayer") != nullptr; }, 600));
    const int settled = coins();
    const int round = table->roundNumber();
    runFor(21);   // the settlement above it counts down and deals
    EXPECT_EQ(onScene("detaillayer"), nullptr);
    EXPECT_EQ(table->roundNumber(), round + 1);
    EXPECT_EQ(onScene("exitlayer"), nullptr) << "the question about the ended round is gone";
    EXPECT_FALSE(ExitDialog::isOpen);
    EXPECT_EQ(coins(), settled);
    // The old confirmation's callback, had it been kept, aborts nothing.
    key(eng::kKeyBack);
    ASSERT_NE(onScene("exitlayer"), nullptr);
    tapAt(centreOf(onScene("exitlayer")->childByName("exitbg")->childByName("confirmbtn")));
    frames(1);
    EXPECT_LT(coins(), settled) << "the round on the table when it was asked is charged";
    EXPECT_TRUE(inLobby());
}

// The leave callback remembers its round: run after another round was dealt
// (a table that kept it), or for a question asked before any deal, it
// abandons nothing.
TEST_F(RoundFlowTest, TheLeaveCallbackChargesOnlyTheRoundItWasAskedAbout) {
    GameScene::Callback confirm;
    GameScene::links().leaveDialog = [&](int, GameScene::Callback c) { confirm = std::move(c); };
    openTable(1010);
    table->backMainScene();   // before the first deal
    ASSERT_TRUE(confirm);
    runFor(1.0);
    const int start = coins();
    confirm(nullptr);
    EXPECT_EQ(coins(), start);
    EXPECT_EQ(ddzProject::CheckCurrentPlayEnd(), -1) << "the round dealt afterwards goes on";

    table->backMainScene();   // during round 1
    GameScene::Callback first = confirm;
    table->NewGameStart2();   // round 2 dealt
    first(nullptr);
    EXPECT_EQ(coins(), start);
    EXPECT_EQ(ddzProject::CheckCurrentPlayEnd(), -1);
    table->backMainScene();   // during round 2
    confirm(nullptr);
    EXPECT_LT(coins(), start);
}

TEST(SettledChanges, StakeAndFeeAsTheCoinsMoved) {
    struct Case {
        const char* what;
        int leftChange, centerChange, rightChange, fee, leftCoins, centerCoins, rightCoins, leftAtDeal, rightAtDeal;
        GameScene::SeatChanges moved;
    } cases[] = {
        // A farmer's loss of 8000 and a win of 4000 with a fee of 800 and 400.
        {"user loses as landlord", 4000, -8000, 4000, 400, 53600, 11600, 63600, 50000, 60000, {3600, 3600, -8400}},
        {"user wins as a farmer", 8000, 8000, -16000, 800, 58800, 28800, 43200, 51600, 60000, {7200, -16800, 7200}},
        // Could not pay: all the user had went, no fee on top; the computers
        // paid half the fee.
        {"user left at 0", 600, -300, -300, 100, 50550, 0, 59650, 50000, 60000, {550, -350, -300}},
        // A computer's loss beyond its coins shows what it had.
        {"computer at 0", -4000, 2000, 2000, 200, 0, 6800, 61800, 3000, 60000, {-3000, 1800, 1800}},
    };
    for (const Case& c : cases) {
        Manager_Account a{};
        a.m_LeftScoreCount = c.leftChange;
        a.m_CenterScoreCount = c.centerChange;
        a.m_RightScoreCount = c.rightChange;
        a.m_VerbScore = c.fee;
        a.m_LeftRemanderScore = c.leftCoins;
        a.m_CenterRemanderScore = c.centerCoins;
        a.m_RightRemanderScore = c.rightCoins;
        const GameScene::SeatChanges m = GameScene::settledChanges(a, c.leftAtDeal, c.rightAtDeal);
        EXPECT_EQ(m.left, c.moved.left) << c.what;
        EXPECT_EQ(m.right, c.moved.right) << c.what;
        EXPECT_EQ(m.center, c.moved.center) << c.what;
    }
}

TEST_F(RoundFlowTest, FiftyHostedRoundsAtAFixedFrameTime) {
    ASSERT_EQ(PersonData::getInstance()->addGoldCount(900000), 0);
    openDealt(1010);
    int rounds = 0;
    std::size_t nodesAtFirst = 0;
    bool inSettlement = false;
    for (int step = 0; step < 400000 && rounds < 50; ++step) {
        if (!table->hosting() && (node("playcardbtn") || node("cantbeatbtn"))) table->PlayerHosting(1);
        const bool open = onScene("detaillayer") != nullptr;
        if (open && !inSettlement) {
            ++rounds;
            if (rounds == 1) nodesAtFirst = eng::Node::liveCount();
            if (rounds == 50) { EXPECT_LE(eng::Node::liveCount(), nodesAtFirst + 40); }
            tapAt(centreOf(onScene("detaillayer")->childByName("nextbtn")));
        }
        inSettlement = open;
        eng::Director::instance().step(0.05);
    }
    EXPECT_EQ(rounds, 50);
    EXPECT_EQ(table->refusedMoves(), 0);
}

TEST_F(RoundFlowTest, APlayTheSessionRefusesKeepsTheButtonsAndTheCards) {
    openDealt(1010);
    ASSERT_TRUE(tap("jdzbtn"));
    // Play by taps until the turn is a computer's in the play phase.
    ASSERT_TRUE(runUntil(
        [&] {
            if (ddzProject::CheckisDecideLord() != -1 && ddzProject::GetWhoCurrentPlay() != 1 &&
                !node("bjbbbtn") && !node("jbbbtn") && table->curSeat() >= 0 && ddzProject::GetCardsCount(1) < 20)
                return true;
            playByTaps();
            return false;
        },
        200));
    if (onScene("detaillayer")) GTEST_SKIP() << "the round ended first";
    // The buttons and a raised card out of the user's turn: the check may
    // accept the card, the session refuses the move.
    table->playCardFunc();
    tapCard(0);
    CCard card{table->selectedCards().at(0)->getCardColor(), table->selectedCards().at(0)->getCardValue()};
    if (ddzProject::CheckingCards(1, &card) < 0) GTEST_SKIP() << "the check refuses it too";
    const std::size_t hand = table->handCards().size();
    EXPECT_EQ(table->MyPlayGames(1), -1);
    ASSERT_TRUE(tap("playcardbtn"));
    EXPECT_NE(node("playcardbtn"), nullptr) << "the buttons stay";
    EXPECT_NE(node("notplaycardbtn"), nullptr);
    EXPECT_EQ(table->handCards().size(), hand);
    EXPECT_EQ(table->selectedCards().size(), 1u);
}

TEST_F(RoundFlowTest, TheBottomCardsLieFaceDownOnceAndTurnOverAtTheReveal) {
    openDealt(1010);
    eng::Node* panel = table->headerBar()->childByTag(GameScene::kInfoPanelTag);
    auto count = [&](const std::string& name) {
        int n = 0;
        for (eng::Node* c : panel->children()) n += c->name() == name;
        return n;
    };
    EXPECT_EQ(count("landlordcardbg"), 3);
    // A redeal (or any new round) replaces them instead of piling them up.
    table->NewGameStart2();
    table->NewGameStart2();
    EXPECT_EQ(count("landlordcardbg"), 3);
    EXPECT_EQ(table->totalMul(), 1);
    ASSERT_TRUE(tap("jdzbtn"));
    ASSERT_TRUE(runUntil(
        [&] {
            if (node("bqdzbtn")) tap("bqdzbtn");
            return ddzProject::CheckisDecideLord() != -1;
        },
        60));
    runFor(0.3);
    EXPECT_EQ(count("landlordcardbg"), 0);
    CCard* bottom = nullptr;
    ASSERT_EQ(ddzProject::GetLandlordCards(&bottom), 0);
    for (int i = 0; i < 3; ++i) {
        auto* card = dynamic_cast<CardSprite*>(panel->childByName("landlordcardfront" + std::to_string(i)));
        ASSERT_NE(card, nullptr) << i;
        EXPECT_EQ(card->getCardValue(), bottom[i].value);
        EXPECT_FLOAT_EQ(card->positionX(), 200.0f + 50.0f * (i - 1));
        EXPECT_FLOAT_EQ(card->scale(), 0.32f);
    }
    // The caption shows the table's total multiple, doubled once per grab.
    EXPECT_EQ(dynamic_cast<eng::Label*>(panel->childByName("beishu"))->text(), std::to_string(table->totalMul()));
    EXPECT_EQ(table->totalMul(), table->grabMul());
}

TEST_F(RoundFlowTest, AUserWhoRefusesFirstBidsOnceAndComputerGrabsDoubleTheCaption) {
    for (int day = 0; day < 3; ++day) {
        PinClock(screen_test::kNoon + day * 86400LL);
        openDealt(1010);
        ASSERT_TRUE(tap("bjdzbtn"));
        bool grabOffered = false;
        ASSERT_TRUE(runUntil(
            [&] {
                grabOffered = grabOffered || node("qdzbtn") != nullptr;
                return ddzProject::CheckisDecideLord() != -1 || node("bjdzbtn") != nullptr;
            },
            8))
            << "day " << day;
        EXPECT_FALSE(grabOffered) << "day " << day;
        EXPECT_NE(ddzProject::CheckisDecideLord(), 1) << "day " << day;
        // A plain call doubles nothing; each computer grab doubles the grab
        // multiple and the total.
        EXPECT_EQ(table->totalMul(), table->grabMul());
        // The reveal comes with the last bid's step, 0.5 s after its word.
        runFor(0.6);
        EXPECT_NE(table->clockSprite(), nullptr) << "the landlord's double clock";
        EXPECT_NE(table->headerBar()->childByTag(GameScene::kInfoPanelTag)->childByName("landlordcardfront0"),
                  nullptr);
    }
}

TEST(SettlementDialogText, ChangesAndLeaveKeys) {
    EXPECT_EQ(DetialDialog::changeText(1), "/1");
    EXPECT_EQ(DetialDialog::changeText(1200), "/1200");
    EXPECT_EQ(DetialDialog::changeText(0), ".0");
    EXPECT_EQ(DetialDialog::changeText(-500), ".500");
    struct {
        int mode;
        const char* key;
    } cases[] = {{4009, "exittip"}, {4010, "exittip1"}, {4210, "exittip1"},
                 {4211, "exittip"}, {1010, "exittip"},  {8001, "exittip"}};
    for (const auto& c : cases) EXPECT_STREQ(ExitDialog::textKey(c.mode), c.key) << c.mode;
}

}  // namespace

namespace {

// An endgame level at the table: the preset is dealt with the user as
// landlord at once (no bidding), and left alone the clocks run out and hosting
// plays the level out, without a refused move.
TEST_F(RoundFlowTest, AnEndgameLevelIsDealtWithoutBiddingAndPlayedOut) {
    openDealt(1);
    EXPECT_EQ(table->handCards().size(), 16u) << "the first level's preset hand";
    EXPECT_EQ(node("jdzbtn"), nullptr) << "no call buttons in a level";
    EXPECT_EQ(ddzProject::GetWhoCurrentPlay(), 1) << "the user leads at once";
    const bool played = runUntil([&] { return table->handCards().size() < 16u; }, 60);
    EXPECT_TRUE(played) << "the user's turn is played when its clock runs out";
    EXPECT_EQ(table->refusedMoves(), 0);
}

}  // namespace
