// The dialogs no button of the game opens, over a lobby: the old round result,
// the lucky flip, the exchange code and the gift-pack offers. Each is opened,
// pressed, closed and opened again (no stacked copies, no flag left set, no
// node left), the lucky flip pays once whatever is pressed while its cards
// turn, and the offers' purchase switch and buy button behave.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "cards/utils.h"
#include "core/director.h"
#include "screens/lobby/lobby_harness.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/dormant/exchange_dialog.h"
#include "screens/dialogs/dormant/game_over_dialog.h"
#include "screens/dialogs/dormant/gift_offers.h"
#include "screens/dialogs/dormant/luck_flip_dialog.h"
#include "screens/dialogs/dormant/special_button.h"
#include "screens/dialogs/settlement_dialog.h"
#include "screens/services/http_data.h"
#include "text/label.h"

namespace {

class DormantDialogsTest : public lobby_test::LobbyHarness {
protected:
    void SetUp() override {
        LobbyHarness::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        openLobby();
        setCoins(20000);
        nodesAtStart = eng::NodeCount();
    }
    void TearDown() override {
        HttpData::getInstance()->setIsShowBuy(true);
        LobbyHarness::TearDown();
    }

    static eng::Scene* running() { return eng::Director::instance().runningScene(); }
    // The dialog layers on the running scene (named or not).
    static int dialogLayers() {
        int n = 0;
        for (eng::Node* c : running()->children())
            if (dynamic_cast<dialog_frame::DialogLayer*>(c) && !c->name().empty()) ++n;
        return n;
    }
    static eng::Node* gameOverPage() {
        for (eng::Node* c : running()->children())
            if (dynamic_cast<dialog_frame::DialogLayer*>(c))
                if (eng::Node* page = c->childByName("gameoverpage")) return page;
        return nullptr;
    }
    static int gameOverPages() {
        int n = 0;
        for (eng::Node* c : running()->children())
            if (dynamic_cast<dialog_frame::DialogLayer*>(c) && c->childByName("gameoverpage")) ++n;
        return n;
    }
    static std::string text(eng::Node* n) {
        auto* l = dynamic_cast<eng::Label*>(n);
        return l ? l->text() : "<no label>";
    }
    static std::string picture(eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s ? s->pictureName() : "<no sprite>";
    }
    // The old result of a round: the user's change and role, the others' changes.
    void showResult(int centerChange, int lordSeat = 1, int centerSex = 1, int leftChange = -2000) {
        GameOverDialog::Show(7, 500, 1, 2, 1, 2, 0, 1, centerSex, lordSeat, leftChange, -2000, centerChange, 8000,
                             24000, 6000, [this](eng::Node*) { ++called; });
    }
    void showFlip(int centerChange = -2000) {
        LuckFlipDialog::Show(7, 500, 1, 2, 1, 2, 0, 1, 0, 0, 4000, -2000, centerChange, 14000, 18000, 6000,
                             [this](eng::Node*) { ++called; });
    }
    eng::Node* flipBg() const {
        eng::Node* layer = sceneChild("luckfliplayer");
        return layer ? layer->childByName("luckflipbg") : nullptr;
    }
    eng::Node* card(int i) const { return flipBg()->childByName(LuckFlipDialog::cardName(i)); }
    // What card i shows once turned: its prize, 0 for the empty card, -1 face down.
    int cardPrize(int i) const {
        eng::Node* c = card(i);
        const std::string face = picture(c);
        if (face == "img_ddz_hyll_msjp.png") return 0;
        if (face != "img_ddz_hyll_bg02.png") return -1;
        return std::stoi(text(c->childByTag(LuckFlipDialog::kPrizeLabelTag)));
    }
    // The draw the next flip makes from random counter `c`, as the page makes it.
    static int drawAt(uint32_t c) {
        SetMyRandCounter(c);
        if (GetMyRand() % 100 == 1) return 220000;
        return LuckFlipDialog::FlipPrizeTable()[static_cast<std::size_t>(GetMyRand() % 3)];
    }
    std::size_t purchases(screen_test::LogCapture& log, int goods) const {
        std::size_t n = 0;
        const std::string line = "CallBuyDiamondcount " + std::to_string(goods);
        for (const auto& l : log.lines())
            if (l.text == line) ++n;
        return n;
    }
    // Everything the dialogs built is gone again: the lobby alone is left.
    void expectOnlyTheLobby() {
        runFor(0.5);
        EXPECT_EQ(dialogLayers(), 0);
        EXPECT_EQ(gameOverPages(), 0);
        EXPECT_EQ(eng::NodeCount(), nodesAtStart) << "nodes left behind";
    }

    int called = 0;
    std::size_t nodesAtStart = 0;
};

// ---- the old round result ----

TEST_F(DormantDialogsTest, TheOldResultShowsTheRoundAsWonOrLost) {
    struct Case {
        int centerChange, lordSeat, centerSex;
        const char *title, *role, *sound;
        bool light, flip;
        const char* userChange;
    } cases[] = {
        {0, 1, 0, "img_text_fail.png", "img_fail_dzp.png", "special_lose", false, true, ".0"},
        {1, 1, 1, "img_text_win.png", "img_win_dz.png", "special_win", true, false, "/1"},
        {-1800, 0, 1, "img_text_fail.png", "img_fail_nmn.png", "special_lose", false, true, ".1800"},
        {900, 2, 0, "img_text_win.png", "img_win_n.png", "special_win", true, false, "/900"},
        {900, 7, 1, "img_text_win.png", "img_win_nmn.png", "special_win", true, false, "/900"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userChange);
        audio->clearCalls();
        showResult(c.centerChange, c.lordSeat, c.centerSex);
        eng::Node* page = gameOverPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(picture(page->childByName("title")), c.title);
        EXPECT_EQ(picture(page->childByName("role")), c.role);
        EXPECT_EQ(page->childByName("light") != nullptr, c.light);
        EXPECT_EQ(page->childByName("flipbtn")->isVisible(), c.flip);
        EXPECT_EQ(text(page->childByName("userchange")), c.userChange);
        // Negative changes use the map's minus glyph, never a '-' it cannot draw.
        EXPECT_EQ(text(page->childByName("leftchange")), ".2000");
        EXPECT_EQ(text(page->childByName("rightchange")), ".2000");
        ASSERT_FALSE(audio->effectPaths().empty());
        EXPECT_NE(audio->effectPaths().back().find(c.sound), std::string::npos) << audio->effectPaths().back();
        tapNode(page->childByName("nextbtn"));
        EXPECT_FALSE(GameOverDialog::isOpen);
    }
    EXPECT_EQ(called, 5);
    expectOnlyTheLobby();
}

TEST_F(DormantDialogsTest, LeftAloneTheOldResultCountsDownAndGoesOnOnce) {
    showResult(300);
    showResult(-300);   // open: only the shared slot changes
    EXPECT_EQ(gameOverPages(), 1);
    eng::Node* digits = gameOverPage()->findByPath("nextbtn/clock/digits");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(text(digits), "20");
    runFor(1.02);
    EXPECT_EQ(text(digits), "19");
    runFor(18.9);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(GameOverDialog::isOpen);
    runFor(0.2);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(GameOverDialog::isOpen);
    runFor(25);
    EXPECT_EQ(called, 1);
    expectOnlyTheLobby();
}

// Every way off the page clears its flag, leaves no copy behind, and the page
// opens again as one copy.
TEST_F(DormantDialogsTest, EveryWayOffTheOldResultLetsItOpenAgainAsOneCopy) {
    struct Way {
        const char* button;
        const char* next;   // the layer that follows, "" none
        int calls;
    } ways[] = {{"nextbtn", "", 1}, {"detailbtn", "detaillayer", 0}, {"flipbtn", "luckfliplayer", 0},
                {"backbtn", "", 0}};
    for (const Way& w : ways) {
        SCOPED_TRACE(w.button);
        called = 0;
        MainScene* before = runningLobby();
        showResult(-500);
        tapNode(gameOverPage()->childByName(w.button));
        EXPECT_FALSE(GameOverDialog::isOpen);
        EXPECT_EQ(called, w.calls);
        frames(1);
        EXPECT_EQ(gameOverPages(), 0);
        if (*w.next) {
            ASSERT_NE(sceneChild(w.next), nullptr);
            sceneChild(w.next)->removeFromParent();
        }
        if (std::string(w.button) == "backbtn") {
            EXPECT_NE(runningLobby(), before) << "a new lobby";
            EXPECT_NE(runningLobby(), nullptr);
            nodesAtStart = eng::NodeCount();
        }
        showResult(-500);
        EXPECT_EQ(gameOverPages(), 1);
        runFor(21);
        EXPECT_EQ(gameOverPages(), 0);
    }
    expectOnlyTheLobby();
}

TEST_F(DormantDialogsTest, DetailsOpenTheSettlementWithTheSameRoundAndItsOwnCountdown) {
    showResult(-500);
    runFor(5);
    tapNode(gameOverPage()->childByName("detailbtn"));
    EXPECT_EQ(called, 0);
    eng::Node* detail = sceneChild("detaillayer");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(text(detail->findByPath("detailbg/totalmul")), "4");
    EXPECT_EQ(text(detail->findByPath("detailbg/basescore")), "500");
    runFor(19.9);
    EXPECT_EQ(called, 0) << "the settlement counts its own 20 s";
    runFor(0.2);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(DetialDialog::isOpen);
    expectOnlyTheLobby();
}

// ---- the lucky flip ----

// The prize is paid at the tap, once: pressing details, close or continue
// while the cards still turn neither loses it nor pays it again.
TEST_F(DormantDialogsTest, TheFlipPaysOnceWhateverIsPressedWhileTheCardsTurn) {
    struct Way {
        const char* button;   // "" nothing pressed
    } ways[] = {{""}, {"detailbtn"}, {"closebtn"}, {"continuebtn"}};
    for (const Way& w : ways) {
        SCOPED_TRACE(*w.button ? w.button : "nothing");
        setCoins(20000);
        showFlip();
        const int prize = drawAt(40);
        SetMyRandCounter(40);
        tapNode(card(3));
        EXPECT_EQ(coins(), 20000 + prize) << "paid at the tap";
        EXPECT_EQ(coinLabel(), std::to_string(20000 + prize)) << "the lobby's label follows";
        if (*w.button) {
            eng::Node* button = flipBg()->childByName(w.button);
            ASSERT_NE(button, nullptr);
            tapNode(button);
            EXPECT_FALSE(LuckFlipDialog::isOpen);
        }
        if (flipBg()) tapNode(card(3));   // still up and flipped: nothing more
        runFor(2);
        EXPECT_EQ(coins(), 20000 + prize);
        if (eng::Node* d = sceneChild("detaillayer")) d->removeFromParent();
        if (eng::Node* l = sceneChild("luckfliplayer")) l->removeFromParent();
        frames(1);
        EXPECT_FALSE(LuckFlipDialog::isOpen);
        EXPECT_EQ(dialogLayers(), 0);
    }
    EXPECT_EQ(called, 1) << "continue only";
}

TEST_F(DormantDialogsTest, EachDrawPaysItsBandAndTheOtherCardsShowTheRest) {
    // Counters for each band of the draw on the pinned clock.
    std::map<int, uint32_t> counters;
    for (uint32_t c = 0; c < 20000 && counters.size() < 4; ++c) counters.emplace(drawAt(c), c);
    ASSERT_EQ(counters.size(), 4u) << "a counter for each band";
    for (const auto& [prize, counter] : counters) {
        SCOPED_TRACE(prize);
        setCoins(1000);
        showFlip();
        SetMyRandCounter(counter);
        tapNode(card(2));
        EXPECT_EQ(coins(), 1000 + prize);
        runFor(0.3);
        EXPECT_EQ(cardPrize(2), prize);
        EXPECT_EQ(cardPrize(1), -1) << "the others wait 0.5 s";
        runFor(0.7);
        std::multiset<int> shown;
        for (int i = 1; i <= 5; ++i) shown.insert(cardPrize(i));
        EXPECT_EQ(shown, (std::multiset<int>{0, 50, 100, 150, 220000}));
        EXPECT_EQ(picture(card(2)->childByName("coins")), prize == 220000 ? "img_sc_jinbi03.png" : "img_sc_jinbi01.png");
        EXPECT_EQ(picture(flipBg()->childByTag(LuckFlipDialog::kFlippedTitleTag)), "img_ddz_hyll_title_qrnz.png");
        EXPECT_TRUE(flipBg()->childByTag(LuckFlipDialog::kContinueTag)->isVisible());
        EXPECT_FALSE(flipBg()->childByTag(LuckFlipDialog::kFlipHintTag)->isVisible());
        tapNode(flipBg()->childByName("continuebtn"));
        EXPECT_FALSE(LuckFlipDialog::isOpen);
    }
    EXPECT_EQ(called, 4);
    expectOnlyTheLobby();
}

// Coins at the top of their range take only part of a prize: the card shows
// what the record received, not the prize drawn.
TEST_F(DormantDialogsTest, TheTouchedCardShowsWhatWasReallyCredited) {
    constexpr int kTop = 2147483647;
    setCoins(kTop - 30);
    uint32_t counter = 0;
    while (drawAt(counter) == 220000) ++counter;
    const int prize = drawAt(counter);
    ASSERT_GT(prize, 30);
    showFlip();
    SetMyRandCounter(counter);
    tapNode(card(4));
    EXPECT_EQ(coins(), kTop);
    runFor(1.2);
    EXPECT_EQ(cardPrize(4), 30);
    if (eng::Node* l = sceneChild("luckfliplayer")) l->removeFromParent();
}

TEST_F(DormantDialogsTest, TheFlipIgnoresTouchesBetweenCardsAndAfterItAndBuyAllOnlyAsks) {
    // A card tapped while the closed page shrinks away is no flip.
    showFlip();
    const eng::Vec2 at = centreOf(card(1));
    MainScene* first = runningLobby();
    tapNode(flipBg()->childByName("closebtn"));
    tapAt(at);
    EXPECT_EQ(coins(), 20000);
    runFor(0.5);
    ASSERT_NE(runningLobby(), first);

    screen_test::LogCapture log;
    showFlip(0);
    EXPECT_EQ(text(flipBg()->childByName("lostcoins")), ".0");
    // Between cards 1 and 2, and on the background.
    const eng::Vec2 one = centreOf(card(1)), two = centreOf(card(2));
    tapAt({(one.x + two.x) / 2, one.y});
    tapAt({one.x, one.y + 150});
    runFor(1);
    EXPECT_NE(flipBg()->childByTag(LuckFlipDialog::kTitleTag), nullptr) << "still waiting";
    EXPECT_EQ(coins(), 20000);
    tapNode(card(5));
    const int paid = coins() - 20000;
    EXPECT_GT(paid, 0);
    runFor(1);
    for (int i = 1; i <= 5; ++i) tapNode(card(i));
    runFor(1);
    EXPECT_EQ(coins(), 20000 + paid) << "one flip per opening";
    eng::Node* buy = flipBg()->childByName("buyallbtn");
    tapNode(buy);
    tapNode(buy);
    EXPECT_EQ(purchases(log, LuckFlipDialog::kBuyAllGoods), 2u);
    EXPECT_TRUE(LuckFlipDialog::isOpen);
    // Close: shrinks away, then a new lobby.
    MainScene* before = runningLobby();
    tapNode(flipBg()->childByName("closebtn"));
    EXPECT_FALSE(LuckFlipDialog::isOpen);
    runFor(0.5);
    EXPECT_NE(runningLobby(), before);
    EXPECT_EQ(sceneChild("luckfliplayer"), nullptr);
    EXPECT_EQ(coinLabel(), std::to_string(20000 + paid));
    EXPECT_EQ(called, 0);
}

// ---- the exchange code ----

TEST_F(DormantDialogsTest, TheExchangeCodeOkDoesNothingAndCloseLetsItOpenAgain) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ExchageDialog::Show([this](eng::Node*) { ++called; });
        ExchageDialog::Show(nullptr);
        ASSERT_EQ(dialogLayers(), 1);
        eng::Node* bg = sceneChild("exchangelayer")->childByName("exchangebg");
        eng::Node* ok = bg->childByName("okbtn");
        for (int i = 0; i < 3; ++i) tapNode(ok);
        eng::Director::instance().touchBegan(0, centreOf(ok));
        EXPECT_EQ(picture(ok->childByName("caption")), "img_zi_blue_qd01.png");
        eng::Director::instance().touchEnded(0, centreOf(ok));
        EXPECT_EQ(picture(ok->childByName("caption")), "img_zi_blue_qd.png");
        // The lobby's quick start under the page hears nothing.
        ASSERT_TRUE(tap("bottomnode/quickstart"));
        runFor(1);
        EXPECT_NE(runningLobby(), nullptr);
        EXPECT_TRUE(ExchageDialog::isOpen);
        tapNode(bg->childByName("closebtn"));
        EXPECT_FALSE(ExchageDialog::isOpen);
        runFor(0.3);
        EXPECT_EQ(sceneChild("exchangelayer"), nullptr);
    }
    EXPECT_EQ(called, 0);
    expectOnlyTheLobby();
}

// ---- the gift-pack offers ----

struct Offer {
    const char* name;
    std::function<void(Dialog::Callback)> show;
    bool* isOpen;
    int goods;   // 0: requests nothing
};
const Offer kOffers[] = {
    {"festival", FestivalGift::Show, &FestivalGift::isOpen, 9},
    {"timelimit", TimelimitGift::Show, &TimelimitGift::isOpen, 8},
    {"newhand", NewHandGift::Show, &NewHandGift::isOpen, 7},
    {"casualplay", CasualPlayGift::Show, &CasualPlayGift::isOpen, 0},
};

// A buy stays one offer on screen: a Show after it builds no second copy; each
// release asks once; close takes the offer away and it opens again.
TEST_F(DormantDialogsTest, AnOfferBoughtStaysOneCopyUntilItIsClosed) {
    for (const Offer& o : kOffers) {
        SCOPED_TRACE(o.name);
        screen_test::LogCapture log;
        o.show([this](eng::Node*) { ++called; });
        ASSERT_TRUE(*o.isOpen);
        eng::Node* layer = sceneChild(gift_offer::kLayer);
        ASSERT_NE(layer, nullptr);
        eng::Node* buy = layer->childByName("buybtn");
        ASSERT_NE(dynamic_cast<HSpecialButton*>(buy), nullptr);
        tapNode(buy);
        runFor(0.6);
        tapNode(buy);
        EXPECT_EQ(purchases(log, o.goods), o.goods ? 2u : 0u);
        EXPECT_EQ(picture(buy->childByName("caption")), "img_lb_zi_buy.png");
        EXPECT_TRUE(*o.isOpen) << "open as long as it is on screen";
        o.show(nullptr);
        EXPECT_EQ(dialogLayers(), 1) << "no second copy";
        // Slid off the button: the caption comes back, nothing is asked.
        drag(centreOf(buy), {5, 5});
        EXPECT_EQ(picture(buy->childByName("caption")), "img_lb_zi_buy.png");
        EXPECT_EQ(purchases(log, o.goods), o.goods ? 2u : 0u);
        // Dialog::sharedCallback is what the purchase completion calls.
        Dialog::doCallback();
        EXPECT_EQ(called, 0) << "the second Show replaced the slot";
        tapNode(layer->findByPath(std::string(gift_offer::kBackground) + "/closebtn"));
        EXPECT_FALSE(*o.isOpen);
        runFor(0.3);
        EXPECT_EQ(sceneChild(gift_offer::kLayer), nullptr);
        o.show(nullptr);
        EXPECT_EQ(dialogLayers(), 1) << "opens again";
        sceneChild(gift_offer::kLayer)->removeFromParent();
        EXPECT_FALSE(*o.isOpen);
    }
    expectOnlyTheLobby();
}

TEST_F(DormantDialogsTest, WithTheSwitchOffTheOffersAskAtOnceAndShowNothing) {
    HttpData::getInstance()->setIsShowBuy(false);
    for (const Offer& o : kOffers) {
        SCOPED_TRACE(o.name);
        screen_test::LogCapture log;
        called = 0;
        o.show([this](eng::Node*) { ++called; });
        o.show([this](eng::Node*) { ++called; });
        Dialog::doCallback();
        EXPECT_EQ(called, 1) << "the callback is stored all the same";
        if (o.goods) {
            EXPECT_EQ(purchases(log, o.goods), 2u);
            EXPECT_FALSE(*o.isOpen);
            EXPECT_EQ(sceneChild(gift_offer::kLayer), nullptr);
        } else {
            EXPECT_TRUE(*o.isOpen) << "the casual pack has no switch";
            sceneChild(gift_offer::kLayer)->removeFromParent();
        }
    }
    expectOnlyTheLobby();
}

// At the visible height 640 the festival pack's left edge is at 148 and its buy
// button's top edge 150 above the bottom; on a taller screen the button keeps
// the screen's scale while it breathes.
TEST_F(DormantDialogsTest, TheBuyButtonStandsAndBreathesAtTheScreensScale) {
    FestivalGift::Show(nullptr);
    eng::Node* layer = sceneChild(gift_offer::kLayer);
    eng::Node* bg = layer->childByName(gift_offer::kBackground);
    EXPECT_FLOAT_EQ(bg->boundingBox().minX(), 148);
    eng::Node* buy = layer->childByName("buybtn");
    runFor(1.5);
    EXPECT_NEAR(buy->boundingBox().maxY(), 150, 0.01);
    layer->removeFromParent();
    frames(1);

    eng::Director::instance().setFrameSize(960, 720);
    ASSERT_FLOAT_EQ(eng::Director::instance().visibleSize().height, 720);
    NewHandGift::Show(nullptr);
    buy = sceneChild(gift_offer::kLayer)->childByName("buybtn");
    const float s = 720.0f / 640;
    for (int i = 0; i < 4; ++i) {
        runFor(0.5);
        EXPECT_NEAR(buy->scaleY(), s, 0.001);
        EXPECT_GT(buy->scaleX(), s - 0.06f);
        EXPECT_LT(buy->scaleX(), s + 0.06f);
    }
    tapNode(buy);
    runFor(1);
    EXPECT_NEAR(buy->scaleY(), s, 0.001) << "back at the screen's scale after the bounce";
    sceneChild(gift_offer::kLayer)->removeFromParent();
}

}  // namespace
