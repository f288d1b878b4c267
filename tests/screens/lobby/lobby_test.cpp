// The lobby screen: its named nodes and places, the coin label and everything
// that rewrites it, the sign-in pop-up, the savings-pot tick, the back key, the
// music, and the entries whose dialogs are reached through the lobby's slots.
#include <gtest/gtest.h>

#include "lobby_harness.h"
#include "screens/dialogs/dialog.h"
#include "screens/services/host_bridge.h"
#include "services/notifications.h"

namespace {

using lobby_test::LobbyHarness;

class LobbyTest : public LobbyHarness {};

TEST_F(LobbyTest, BuildPlacesTheNamedNodes) {
    openLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->name(), "mainlayer");
    const float H = 640, s = 1;
    EXPECT_FLOAT_EQ(lobby->scaleFactor(), s);
    EXPECT_EQ(MainScene::topNode(), node("topnode"));

    struct Named {
        const char* path;
        float x, y;
    } named[] = {
        {"topnode/myname", 128, H - 42},           {"topnode/coinshake", 215, H - 45},
        {"topnode/setting", 872, H - 12},          {"topnode/forbitnotice", 420, H - 25},
        {"topnode/greenstate", 580, H - 25},       {"middlenode/myphotoshake", 21, H - 5},
        {"middlenode/entries/login", 15, 500},     {"middlenode/entries/task", 15, 400},
        {"middlenode/entries/turntable", 15, 300}, {"middlenode/entries/bank", 15, 200},
        {"bottomnode/quickstart", 960, 0},
    };
    for (const Named& n : named) {
        eng::Node* at = node(n.path);
        ASSERT_NE(at, nullptr) << n.path;
        EXPECT_FLOAT_EQ(at->positionX(), n.x) << n.path;
        EXPECT_FLOAT_EQ(at->positionY(), n.y) << n.path;
    }
    // Centred entries: the centre of a node whose top-left corner is at (x, y).
    eng::Node* rooms = node("middlenode/entries/normalroom");
    ASSERT_NE(rooms, nullptr);
    EXPECT_FLOAT_EQ(rooms->positionX(), 255 + rooms->contentSize().width / 2);
    EXPECT_FLOAT_EQ(rooms->positionY(), 640 - 60 - rooms->contentSize().height / 2);
    EXPECT_NE(node("topnode/coinshake/addcoins"), nullptr);
    EXPECT_NE(node("middlenode/myphotoshake/myphoto"), nullptr);
    auto* photo = nodeAs<eng::Button>("middlenode/myphotoshake/myphoto");
    EXPECT_EQ(photo->normalPicture().name, "img_ddz_tx_bnm.png");
    EXPECT_FLOAT_EQ(photo->scale(), 0.53f);
    EXPECT_EQ(nodeAs<eng::Label>("topnode/myname")->text(), PersonData::getInstance()->getName());
    for (const char* panel : {MainScene::kHappyPanel, MainScene::kLaiziPanel, MainScene::kCrackPanel})
        EXPECT_EQ(node(panel)->childCount(), 0u) << panel;

    // A girl's avatar.
    PersonData::getInstance()->setSex(false);
    openLobby();
    photo = nodeAs<eng::Button>("middlenode/myphotoshake/myphoto");
    EXPECT_EQ(photo->normalPicture().name, "img_ddz_tx_gnm.png");
    EXPECT_FLOAT_EQ(photo->scale(), 0.56f);
}

TEST_F(LobbyTest, TheCoinLabelFollowsEveryRewrite) {
    setCoins(1234567);
    openLobby();
    EXPECT_EQ(coinLabel(), "1234567");

    // A coins video answer rewrites it at once.
    JniCallCplus::getInstance()->getRewardsType(RT_Coins, 100000);
    EXPECT_EQ(coinLabel(), "1334567");
    // A settlement bonus leaves the lobby alone (the coins are credited).
    JniCallCplus::getInstance()->getRewardsType(RT_Settlement, 500);
    EXPECT_EQ(coins(), 1335067);
    EXPECT_EQ(coinLabel(), "1334567");
    // The "refresh_data" notification.
    eng::Notifications::instance().post("refresh_data");
    EXPECT_EQ(coinLabel(), "1335067");

    // The missions and wheel get the coin-label callback, the pot its payout.
    MainScene::Callback missions, pot;
    MainScene::links().missions = [&](MainScene::Callback cb) { missions = std::move(cb); };
    MainScene::links().savingsPot = [&](MainScene::Callback cb) { pot = std::move(cb); };
    ASSERT_TRUE(tap("middlenode/entries/task"));
    ASSERT_TRUE(tap("middlenode/entries/bank"));
    ASSERT_TRUE(missions && pot);
    setCoins(42);
    missions(nullptr);
    EXPECT_EQ(coinLabel(), "42");
    PersonData::getInstance()->addCurSaveGoldCount(300);
    pot(nullptr);
    EXPECT_EQ(coinLabel(), "342");
    EXPECT_EQ(PersonData::getInstance()->getCurSaveGoldCount(), 0);

    // With the table running there is no lobby: a rewrite does nothing.
    open(GameScene::createScene(1010));
    frames(1);
    EXPECT_EQ(MainScene::topNode(), nullptr);
    MainScene::RefreshGoldCount(1);
    eng::Notifications::instance().post("refresh_data");
    EXPECT_EQ(eng::Notifications::instance().observerCount("refresh_data"), 0u);
}

TEST_F(LobbyTest, TheSignInPopsUpHalfASecondAfterEntryWhileTodaysRewardWaits) {
    std::vector<int> days;
    MainScene::links().signIn = [&](int day, bool, MainScene::Callback) { days.push_back(day); };
    if (ddzProject::manager_GetddzLianXuUsed(0) != 0) {
        // No reward waiting (the facade's sign-in is still to come): nothing pops up.
        openLobby();
        runFor(1.0);
        EXPECT_TRUE(days.empty());
        GTEST_SKIP() << "the facade has no sign-in reward waiting yet";
    }
    const int day = ddzProject::manager_GetddzLianXuTry();
    openLobby();
    runFor(0.45);
    EXPECT_TRUE(days.empty());
    runFor(0.1);
    ASSERT_EQ(days, std::vector<int>{day});

    // Back from the table: a new lobby pops it again while the reward waits.
    open(GameScene::createScene(1010));
    openLobby();
    runFor(0.6);
    EXPECT_EQ(days.size(), 2u);

    // The button passes the day read when the lobby was built.
    ASSERT_TRUE(tap("middlenode/entries/login"));
    EXPECT_EQ(days.size(), 3u);

    // Reward taken: nothing pops up.
    ASSERT_EQ(ddzProject::manager_GetddzLianXuUsed(1), 0);
    openLobby();
    runFor(1.0);
    EXPECT_EQ(days.size(), 3u);
}

TEST_F(LobbyTest, EntriesWithoutTheirDialogOpenNothingAndSaySo) {
    openLobby();
    screen_test::LogCapture log;
    const std::size_t before = eng::Director::instance().runningScene()->childCount();
    for (const char* path : {"middlenode/entries/task", "middlenode/entries/turntable", "middlenode/entries/bank",
                             "middlenode/entries/login", "topnode/setting", "middlenode/myphotoshake/myphoto"})
        ASSERT_TRUE(tap(path)) << path;
    frames(1);
    EXPECT_EQ(eng::Director::instance().runningScene()->childCount(), before);
    for (const char* what : {"missions", "lucky wheel", "savings pot", "sign-in", "settings", "profile"})
        EXPECT_TRUE(log.contains(std::string(what) + ": that dialog is not built yet")) << what;

    // Filled slots are called instead.
    int settings = 0, profile = 0;
    bool fromLobby = false;
    MainScene::links().settings = [&](bool lobbySide, MainScene::Callback) {
        ++settings;
        fromLobby = lobbySide;
    };
    MainScene::links().profile = [&](MainScene::Callback) { ++profile; };
    ASSERT_TRUE(tap("topnode/setting"));
    ASSERT_TRUE(tap("middlenode/myphotoshake/myphoto"));
    EXPECT_EQ(settings, 1);
    EXPECT_TRUE(fromLobby);
    EXPECT_EQ(profile, 1);
}

TEST_F(LobbyTest, PotTickBackKeyAndMusic) {
    openLobby();
    const int pot = PersonData::getInstance()->getCurSaveGoldCount();
    runFor(3.0);
    EXPECT_EQ(PersonData::getInstance()->getCurSaveGoldCount(), pot + 30);
    PersonData::getInstance()->addCurSaveGoldCount(200000);
    runFor(1.0);
    EXPECT_EQ(PersonData::getInstance()->getCurSaveGoldCount(), 100000);

    EXPECT_EQ(audio->musicPath().find("dt_bg.mp3") != std::string::npos, true) << audio->musicPath();
    EXPECT_TRUE(audio->musicLooping());

    key(eng::kKeyBack);
    frames(1);
    EXPECT_EQ(runningLobby(), lobby);
    EXPECT_TRUE(host->toasts().empty());
}

TEST_F(LobbyTest, TheLatestLobbyKeepsTheTopBarWhenAnOlderOneGoes) {
    openLobby();
    eng::Node* first = MainScene::topNode();
    openLobby();
    eng::Node* second = MainScene::topNode();
    EXPECT_NE(first, second);
    frames(2);
    EXPECT_EQ(MainScene::topNode(), second);
    EXPECT_EQ(MainScene::timeToString(0), "00:00");
    EXPECT_EQ(MainScene::timeToString(599), "09:59");
    EXPECT_EQ(MainScene::timeToString(3600), "60:00");
}

}  // namespace
