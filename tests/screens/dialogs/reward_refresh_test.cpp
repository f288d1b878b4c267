#include <gtest/gtest.h>

#include "screens/dialogs/dialog.h"
#include "screens/screen_fixture.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"
#include "widgets/button.h"

namespace {

class RewardRefreshTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        PersonData::getInstance()->init();
        JniCallCplus::install();
        scene = runScene();
        Dialog::RewardScreens& hooks = Dialog::rewardScreens();
        hooks.redrawSavingsPot = [this] { ++potRedraws; };
        hooks.resetWheelButtons = [this] { ++wheelResets; };
        hooks.spinWheel = [this] { ++wheelSpins; };
        hooks.showMission = [this](int id) {
            missionsShown.push_back(id);
            return true;
        };
        hooks.refreshLobbyCoins = [this](int type) { lobbyRefreshes.push_back(type); };
        start = coins();
    }
    // A named layer on the running scene with named children.
    eng::Node* layer(const std::string& name, const std::vector<std::string>& children = {}) {
        auto* l = eng::create<eng::ColourLayer>(eng::Color4{0, 0, 0, 125});
        l->setName(name);
        for (const std::string& c : children) {
            eng::Node* n = eng::create<eng::Node>();
            n->setName(c);
            l->addChild(n);
        }
        scene->addChild(l);
        return l;
    }
    void answer(int type, int count) { JniCallCplus::getInstance()->getRewardsType(type, count); }
    std::size_t toasts() { return host->toasts().size(); }

    eng::Scene* scene = nullptr;
    int start = 0;
    int potRedraws = 0, wheelResets = 0, wheelSpins = 0;
    std::vector<int> missionsShown;
    std::vector<int> lobbyRefreshes;
};

TEST_F(RewardRefreshTest, CoinsVideoAndUnknownTypesCreditAndToastTypeZeroDoesNothing) {
    answer(1, 100000);
    EXPECT_EQ(coins(), start + 100000);
    ASSERT_EQ(toasts(), 1u);
    EXPECT_EQ(host->toasts()[0], "视频奖励领取成功!");
    answer(7, 500);   // no coins for an unknown type, the toast and the lobby label all the same
    EXPECT_EQ(coins(), start + 100000);
    EXPECT_EQ(toasts(), 2u);
    answer(0, 500);
    EXPECT_EQ(coins(), start + 100000);
    EXPECT_EQ(toasts(), 2u);
    EXPECT_EQ(lobbyRefreshes, (std::vector<int>{1, 7}));
}

TEST_F(RewardRefreshTest, ARefusedCreditShowsNoSuccessToast) {
    answer(1, 1000001);
    answer(5, -20);
    EXPECT_EQ(coins(), start);
    EXPECT_EQ(toasts(), 0u);
    ddzProject::UnInit();
    answer(1, 100);
    EXPECT_EQ(toasts(), 0u);
    // A bonus of 0 (a sign-in past day 7) is no refusal.
    ASSERT_EQ(ddzProject::Init(data.path().c_str()), 0);
    layer("loginlayer", {"loginbg"});
    answer(2, 0);
    EXPECT_EQ(toasts(), 1u);
}

TEST_F(RewardRefreshTest, SignInBonusHidesTheClaimButtonsOnlyWhileTheDialogIsOpen) {
    answer(2, 3200);   // closed already: coins credited, nothing shown
    EXPECT_EQ(coins(), start + 3200);
    EXPECT_EQ(toasts(), 0u);
    eng::Node* login = layer("loginlayer");
    eng::Node* bg = eng::create<eng::Node>();
    bg->setName("loginbg");
    login->addChild(bg);
    for (const char* n : {"mrdlBtn", "zclqBtn", "other"}) {
        eng::Node* b = eng::create<eng::Node>();
        b->setName(n);
        bg->addChild(b);
    }
    answer(2, 6400);
    EXPECT_EQ(coins(), start + 9600);
    EXPECT_FALSE(bg->childByName("mrdlBtn")->isVisible());
    EXPECT_FALSE(bg->childByName("zclqBtn")->isVisible());
    EXPECT_TRUE(bg->childByName("other")->isVisible());
    EXPECT_EQ(toasts(), 1u);
    EXPECT_EQ(lobbyRefreshes, (std::vector<int>{2, 2}));
}

TEST_F(RewardRefreshTest, SavingsPotIsPaidOnceAndEmptiedByWhatTheAnswerCredited) {
    eng::SettingsStore::instance().setInt("SaveMoney_Data", 5000);
    answer(3, 5000);
    EXPECT_EQ(coins(), start + 5000);   // once, not twice
    EXPECT_EQ(PersonData::getInstance()->getCurSaveGoldCount(), 0);
    EXPECT_EQ(potRedraws, 0);           // its dialog is not open
    EXPECT_EQ(toasts(), 1u);

    // The pot grew by a tick while the video ran: the tick stays in the pot.
    layer("savemoneylayer");
    eng::SettingsStore::instance().setInt("SaveMoney_Data", 30010);
    answer(3, 30000);
    EXPECT_EQ(coins(), start + 35000);
    EXPECT_EQ(PersonData::getInstance()->getCurSaveGoldCount(), 10);
    EXPECT_EQ(potRedraws, 1);

    // An answer for more than the pot holds leaves it at 0, never below.
    answer(3, 500);
    EXPECT_EQ(PersonData::getInstance()->getCurSaveGoldCount(), 0);

    // A refused credit takes nothing out of the pot.
    eng::SettingsStore::instance().setInt("SaveMoney_Data", 800);
    answer(3, 2000000);
    EXPECT_EQ(PersonData::getInstance()->getCurSaveGoldCount(), 800);
}

TEST_F(RewardRefreshTest, WheelSpinCreditsNothingAndSpinsOnlyAnOpenWheel) {
    answer(4, 0);   // the wheel was closed meanwhile
    EXPECT_EQ(wheelResets + wheelSpins, 0);
    EXPECT_EQ(toasts(), 0u);
    EXPECT_EQ(PersonData::getInstance()->getTurnRaffleTime(), 60);   // the time is stamped all the same
    EXPECT_EQ(Dialog::keptWheelSpins, 1) << "the spin waits for the wheel's next opening";
    layer("turnrafflelayer");
    answer(4, 100000);
    EXPECT_EQ(coins(), start);
    EXPECT_EQ(wheelResets, 1);
    EXPECT_EQ(wheelSpins, 1);
    EXPECT_EQ(toasts(), 1u);
}

TEST_F(RewardRefreshTest, MissionBonusRefreshesThePendingMissionsChainOnce) {
    Dialog::pendingMissionIds = {702};
    answer(5, 4000);   // the page is not on screen: no list work, the coins and toast stay
    EXPECT_TRUE(missionsShown.empty());
    EXPECT_EQ(coins(), start + 4000);
    EXPECT_EQ(toasts(), 1u);
    EXPECT_TRUE(Dialog::pendingMissionIds.empty());

    layer("missonlayer");
    Dialog::pendingMissionIds = {751};
    answer(5, 800);
    answer(5, 800);   // a second answer for the same video adds no second row
    EXPECT_EQ(missionsShown, std::vector<int>{751});
}

TEST_F(RewardRefreshTest, SettlementBonusHidesTheVideoButtonAndNeverTouchesTheLobby) {
    eng::Node* detail = layer("detaillayer", {"DetialjlBtn"});
    answer(6, 1200);
    EXPECT_FALSE(detail->childByName("DetialjlBtn")->isVisible());
    EXPECT_EQ(toasts(), 1u);
    detail->removeFromParent();
    answer(6, 1200);
    EXPECT_EQ(coins(), start + 2400);
    EXPECT_EQ(toasts(), 1u);
    EXPECT_TRUE(lobbyRefreshes.empty());
}

TEST_F(RewardRefreshTest, AnAnswerFromAnotherThreadAfterItsDialogClosedTouchesNoNode) {
    layer("detaillayer", {"DetialjlBtn"})->removeFromParent();
    frames();   // the closed dialog's nodes are gone
    host->answerFromThread(6, 700);
    host->joinAnswers();
    EXPECT_EQ(coins(), start);   // nothing until the main thread runs it
    frames();
    EXPECT_EQ(coins(), start + 700);
    EXPECT_EQ(toasts(), 0u);

    // Through the host's native entry as well, in the order the answers came.
    host_natives::getRewardsType(1, 10);
    host_natives::getRewardsType(7, 0);
    EXPECT_EQ(eng::MainQueue::instance().pending(), 2u);
    frames();
    EXPECT_EQ(coins(), start + 710);
    EXPECT_EQ(lobbyRefreshes, (std::vector<int>{1, 7}));
}

TEST_F(RewardRefreshTest, SharedCallbackSlotAndTheCountdownTick) {
    Dialog::doCallback();   // empty: nothing
    int calls = 0;
    eng::Node* seen = reinterpret_cast<eng::Node*>(1);
    Dialog::sharedCallback = [&](eng::Node* n) {
        ++calls;
        seen = n;
    };
    Dialog::doCallback();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, nullptr);

    png("img_ddz_nb_time.png", 23 * 10, 30);
    png("img_coin_nb.png", 20 * 12, 24);
    eng::Label* digits = eng::Label::createWithCharMap("20", "img_ddz_nb_time.png", 23, 30, '0');
    scene->addChild(digits);
    Dialog::pAlarmClockLB = digits;
    Dialog::nTime = 2;
    Dialog::timeReduce(1);
    EXPECT_EQ(digits->text(), "1");
    Dialog::timeReduce(1);
    Dialog::timeReduce(1);
    EXPECT_EQ(Dialog::nTime, -1);
    EXPECT_EQ(digits->text(), "-1");   // a map without a sign: the sign cell blank, the digit shown

    // A map that begins at '.' draws its minus in the '.' cell.
    eng::Label* coinsLabel = eng::Label::createWithCharMap("", "img_coin_nb.png", 20, 24, '.');
    scene->addChild(coinsLabel);
    Dialog::pAlarmClockLB = coinsLabel;
    Dialog::nTime = -4;
    Dialog::timeReduce(1);
    EXPECT_EQ(coinsLabel->text(), ".5");

    // The label's dialog closed: a late tick changes no node.
    coinsLabel->removeFromParent();
    frames();
    Dialog::timeReduce(1);
    EXPECT_EQ(Dialog::nTime, -6);
    EXPECT_EQ(Dialog::pAlarmClockLB.get(), nullptr);
}

}  // namespace
