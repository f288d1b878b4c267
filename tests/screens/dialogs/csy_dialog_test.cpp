// The fortune god over the lobby: the collector's opening states, the lobby's
// one-second timer (once a second however often the lobby refreshes), the
// collect button lit at zero and paying once, the day's allowance closing the
// collector with its toast, and the purchase offer.
#include <gtest/gtest.h>

#include "cards/utils.h"
#include "engine/services/service_test_support.h"
#include "screens/dialogs/dormant/csy_dialog.h"
#include "screens/dialogs/dormant/shop_dialog.h"
#include "screens/lobby/lobby_harness.h"
#include "services/notifications.h"
#include "services/settings_store.h"
#include "sprites/sprite.h"
#include "text/label.h"
#include "widgets/button.h"

namespace {

using screen_test::kNoon;

// Runs the dialogs inside a real lobby. A test pins the clock, stores a perk with setFortune,
// opens the lobby and then a dialog, and reads the result from the scene's nodes and from the
// recorded timer calls.
class FortuneTest : public lobby_test::LobbyHarness {
protected:
    void SetUp() override {
        LobbyHarness::SetUp();
        // A fatal failure or a skip in the base only returns from the base's SetUp, so it has to
        // be checked here before the lobby's links are touched.
        if (HasFatalFailure() || IsSkipped()) return;
        registerShopHelpFortuneDialogs();
        // Every call the timer makes, counted, then passed on.
        MainScene::links().fortuneTime = [this](const std::string& text, int ready) {
            // Recorded before it is passed on, so a call counts even when no collector is open to
            // show it.
            calls.push_back({text, ready});
            CsyDialog::changeTime(text, ready);
        };
    }
    // The stored perk: level, last collection `ago` seconds before now, the
    // day's total so far; read back as at launch.
    void setFortune(int level, int64_t lastCollect, int today) {
        std::string blob(64, '\0');
        // Writes a 32-bit value at a byte offset, lowest byte first: 8000 is 0x1F40, so put(14,
        // 8000) stores 40 1F 00 00 in bytes 14 to 17. The cast to unsigned keeps the shifts well
        // defined for a negative value.
        auto put = [&blob](std::size_t at, int32_t v) {
            for (int i = 0; i < 4; ++i) blob[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
        };
        put(6, level);
        put(10, static_cast<int32_t>(lastCollect));
        put(14, today);
        eng::SettingsStore::instance().setBlob("Fortune_Data", blob);
        // The blob has to be stored first: the reset drops the old player data, and init on the
        // new instance then reads what was just written.
        PersonData::resetForTests();
        PersonData::getInstance()->init();
    }
    // The pinned time stays put while frames run, so a test moves the clock with at() and then
    // runs frames to let the timer notice it.
    static void at(int64_t seconds) { PinClock(seconds); }
    // The collector and the purchase offer use the same layer name, so this and the helpers below
    // work on whichever of the two is open.
    static eng::Node* collector() { return sceneChild(csy::kLayer); }
    static eng::Node* bgNode(const char* name) {
        eng::Node* l = collector();
        eng::Node* bg = l ? l->childByName(csy::kBackground) : nullptr;
        return bg ? bg->childByName(name) : nullptr;
    }
    static std::string text(const char* name) {
        auto* l = dynamic_cast<eng::Label*>(bgNode(name));
        // The marker keeps a missing node or a node of another type apart from a label whose text
        // is empty.
        return l ? l->text() : "<none>";
    }
    static bool lit() {
        auto* b = dynamic_cast<eng::Button*>(bgNode("lqbtn"));
        return b && b->isBright() && b->isEnabled();
    }
    struct Call {
        std::string text;
        int ready;
    };
    std::vector<Call> calls;
};

TEST_F(FortuneTest, TheCollectorOpensWithTheCoinsDueOrTheRate) {
    // Level 1 is expected to earn 500 for each full 600 seconds and level 2 1000. So 1800 s at
    // level 1 give 3 * 500 = 1500, and 1200 s at level 2 give 2000. With less than 600 s passed
    // nothing is due, and the label shows the rate with the button dim.
    struct Case {
        int level;
        int ago, today;
        std::string coins;
        bool lit;
    } cases[] = {
        {1, 1800, 8000, ":  1500", true},
        {1, 1800, 0, ":  1500", true},
        {1, 300, 0, ":  500", false},
        {2, 300, 0, ":  1000", false},
        {2, 1200, 0, ":  2000", true},
        {0, 0, 0, ":  500", false},   // no fortune god
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.ago));
        at(kNoon);
        setFortune(c.level, kNoon - c.ago, c.today);
        openLobby();
        CsyDialog::Show(nullptr);
        ASSERT_TRUE(CsyDialog::isOpen);
        EXPECT_EQ(text("coinlabel"), c.coins);
        EXPECT_EQ(text("level"), std::to_string(c.level));
        EXPECT_EQ(text("timelabel"), "00:00");
        EXPECT_EQ(lit(), c.lit);
        tapNode(bgNode("closebtn"));
        // The flag drops with the tap, while the layer is only expected to be gone after the
        // closing time. The static button reference has to be cleared as well, or the next opening
        // would start from an old node.
        EXPECT_FALSE(CsyDialog::isOpen);
        runFor(0.3);
        EXPECT_EQ(collector(), nullptr);
        EXPECT_EQ(CsyDialog::lqBtn.get(), nullptr);
    }
}

TEST_F(FortuneTest, TheTimerTicksOnceASecondHoweverOftenTheLobbyRefreshes) {
    at(kNoon);
    setFortune(1, kNoon, 0);   // collected just now: 600 s to go
    openLobby();
    CsyDialog::Show(nullptr);
    EXPECT_FALSE(lit());
    // Sixty frames stand for one second, each with a refresh: 300 refreshes must still make only
    // five timer calls. After five seconds 600 - 5 = 595 s are left, which is "09:55".
    for (int second = 1; second <= 5; ++second) {
        at(kNoon + second);
        for (int f = 0; f < 60; ++f) {
            eng::Notifications::instance().post("refresh_data");
            frames(1);
        }
    }
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls.back().text, "09:55");
    EXPECT_EQ(calls.back().ready, 0);
    EXPECT_EQ(text("timelabel"), "09:55");
    EXPECT_FALSE(lit());
}

TEST_F(FortuneTest, AtZeroTheButtonLightsAndACollectionPaysOnce) {
    at(kNoon);
    setFortune(1, kNoon, 0);
    setCoins(1000);
    openLobby();
    CsyDialog::Show(nullptr);
    // One second short of the full 600, so the timer shows "00:01" and the button must still wait
    // for the next step.
    at(kNoon + 599);
    runFor(1);
    EXPECT_EQ(text("timelabel"), "00:01");
    at(kNoon + 600);
    runFor(1);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().text, "00:00");
    EXPECT_EQ(calls.back().ready, 1);
    EXPECT_TRUE(lit());
    EXPECT_EQ(text("coinlabel"), ":  500");
    // The tick has stopped: no further calls while coins wait.
    const std::size_t n = calls.size();
    runFor(3);
    EXPECT_EQ(calls.size(), n);

    // A double tap pays once; the lobby's label follows; the timer runs again.
    tapNode(bgNode("lqbtn"));
    tapNode(bgNode("lqbtn"));
    // Calls the collection directly, past the dimmed button, so paying once has to hold in
    // collect() itself and not just in the button's state.
    CsyDialog::collect();
    EXPECT_EQ(coins(), 1500);
    EXPECT_EQ(coinLabel(), "1500");
    EXPECT_FALSE(lit());
    EXPECT_EQ(text("coinlabel"), ":  500");
    EXPECT_TRUE(CsyDialog::isOpen);
    // The collection at 600 started a new wait of 600 s; one second later 599 s are left, which is
    // "09:59".
    at(kNoon + 601);
    runFor(1);
    EXPECT_EQ(calls.back().text, "09:59");
}

TEST_F(FortuneTest, TheDaysAllowanceUsedUpToastsAndClosesTheCollector) {
    at(kNoon);
    // Three full waits would earn 1500, but 9500 of the day's 9999 are already paid, which leaves
    // 499. The purse then goes from 1000 to 1499.
    setFortune(1, kNoon - 1800, 9500);
    setCoins(1000);
    openLobby();
    CsyDialog::Show(nullptr);
    ASSERT_TRUE(lit());
    EXPECT_EQ(text("coinlabel"), ":  499");   // the rest of the day's 9,999
    tapNode(bgNode("lqbtn"));
    EXPECT_EQ(coins(), 1499);
    ASSERT_FALSE(host->toasts().empty());
    EXPECT_EQ(host->toasts().back(), YInternationWords::getTips("getGoldFinish"));
    EXPECT_FALSE(CsyDialog::isOpen);
    // No frames are run before this check: using up the allowance removes the layer at once,
    // unlike the close button, which gets 0.3 s.
    EXPECT_EQ(collector(), nullptr);
    EXPECT_EQ(CsyDialog::minLb.get(), nullptr);
    // Nothing more today: the timer stays quiet; the collector opens again, dim.
    runFor(2);
    CsyDialog::Show(nullptr);
    EXPECT_TRUE(CsyDialog::isOpen);
    EXPECT_FALSE(lit());
    // The button follows the ready flag alone, even with the allowance used up, so the caller has
    // to pass 1 only when there is something to collect.
    CsyDialog::changeTime("00:00", 1);   // lit by the timer only when coins are due
    EXPECT_TRUE(lit());
}

TEST_F(FortuneTest, ChangeTimeWritesOnlyTheCollector) {
    at(kNoon);
    setFortune(1, kNoon, 0);
    openLobby();
    CsyDialog::changeTime("01:00", 1);   // nothing open: nothing happens
    CsyBuyDialog::Show();
    ASSERT_NE(collector(), nullptr);
    CsyDialog::changeTime("01:00", 1);   // the offer has the same layer name
    // The offer has no such label, and changeTime must neither add one nor mark the collector as
    // open.
    EXPECT_EQ(bgNode("timelabel"), nullptr);
    EXPECT_FALSE(CsyDialog::isOpen);
    tapNode(bgNode("closebtn"));
    // Lets the offer's layer go before the collector opens; both answer to the same name, so a
    // lookup could otherwise find the wrong one.
    runFor(0.3);

    CsyDialog::Show(nullptr);
    CsyDialog::changeTime("05:00", 0);
    EXPECT_EQ(text("timelabel"), "05:00");
    EXPECT_FALSE(lit());
    EXPECT_EQ(text("coinlabel"), ":  500");
}

TEST_F(FortuneTest, TheOfferRequestsGoodsFiveOnEachReleaseAndStaysOneCopy) {
    // The offer has to look and act the same for a player without the perk and for one who already
    // has it.
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        setFortune(level, kNoon, 0);
        openLobby();
        CsyBuyDialog::Show();
        ASSERT_TRUE(CsyBuyDialog::isOpen);
        EXPECT_EQ(text("line1"), CsyBuyDialog::firstLine());
        EXPECT_NE(text("line1").find("500金币"), std::string::npos);
        EXPECT_NE(text("line2").find("9999金币"), std::string::npos);
        for (int press = 1; press <= 2; ++press) {
            // Made anew for each press, so each count starts at zero and the second press must
            // make a request of its own.
            eng_test::LogCapture log;
            tapNode(bgNode("buybtn"));
            std::size_t asked = 0;
            for (const auto& l : log.lines()) asked += l.text == "CallBuyDiamondcount 5";
            EXPECT_EQ(asked, 1u);
            // The offer stays and keeps its flag: Show builds no second copy.
            EXPECT_TRUE(CsyBuyDialog::isOpen);
            CsyBuyDialog::Show();
            // The children are counted one by one because a lookup by name would return a single
            // node even if two copies lay in the scene.
            std::size_t layers = 0;
            for (eng::Node* c : eng::Director::instance().runningScene()->children()) layers += c->name() == csy::kLayer;
            EXPECT_EQ(layers, 1u);
        }
        EXPECT_EQ(PersonData::getInstance()->getFortuneGod(), level);   // a request grants nothing
        tapNode(bgNode("closebtn"));
        EXPECT_FALSE(CsyBuyDialog::isOpen);
        runFor(0.3);
        EXPECT_EQ(collector(), nullptr);
    }
}

TEST_F(FortuneTest, ScreenshotsOfTheCollectorAndTheOffer) {
    at(kNoon);
    setFortune(1, kNoon - 1800, 0);
    for (auto [w, h] : {std::pair{960, 640}, std::pair{960, 900}}) {
        ASSERT_TRUE(drawInto(w, h));
        openLobby();
        // Needs an open dialog, as it uses the layer and its background without a null check. Only
        // the horizontal edges are tested, against the 960 width that both sizes share.
        const auto withinWidth = [] {
            const eng::Rect box = collector()->childByName(csy::kBackground)->boundingBox();
            EXPECT_GE(box.origin.x, 0);
            EXPECT_LE(box.origin.x + box.size.width, 960);
        };
        CsyDialog::Show(nullptr);
        withinWidth();
        saveShot("csy-collector-" + std::to_string(w) + "x" + std::to_string(h));
        // Closed and given time to leave before the offer opens, so that the next check and
        // picture take the offer's layer and not the collector's.
        tapNode(bgNode("closebtn"));
        runFor(0.3);
        CsyBuyDialog::Show();
        withinWidth();
        saveShot("csy-offer-" + std::to_string(w) + "x" + std::to_string(h));
        tapNode(bgNode("closebtn"));
        runFor(0.3);
    }
}

}  // namespace
