// From launch to the lobby on the virtual clock: the splash and its time, the
// loading page, the bar's rates and its stop at 95, every atlas loaded (a load
// that fails still counts, so the hand-off always comes), the lobby at the end,
// and the app going to the background during the splash. Then a whole trip:
// lobby, quick start, a hosted round to its end, back to a lobby whose coins
// are the stored ones.
#include <gtest/gtest.h>

#include <cstdlib>

#include "screens/app/game_app.h"
#include "screens/app/loading.h"
#include "screens/harness.h"
#include "screens/lobby/main_scene.h"
#include "services/host.h"
#include "session/ddz_project.h"
#include "session/single_game.h"
#include "text/label.h"
#include "textures/frame_cache.h"
#include "textures/texture_cache.h"

namespace {

class LaunchTest : public screen_test::ScreenHarness {
protected:
    void SetUp() override {
        ScreenHarness::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // Start from empty caches, as a new process does.
        eng::FrameCache::instance().removeAll();
        eng::TextureCache::instance().removeAll();
        MainScene::links() = {};
    }

    Loading* page() const { return dynamic_cast<Loading*>(screen()); }
    MainScene* lobby() const { return dynamic_cast<MainScene*>(screen()); }

    // Runs frames until the lobby, checking the loading page's bar on every
    // frame; answers false when no lobby came.
    bool stepToLobby() {
        // Held, so that the page's last state can be read once the lobby is in.
        eng::Ref<Loading> loading(page());
        if (!loading) return false;
        auto check = [&] {
            if (!loading->progressBar()) return;
            EXPECT_LE(loading->progressBar()->percentage(), 95.0f);
            EXPECT_LE(std::atoi(loading->percentLabel()->text().c_str()), 95) << loading->percentLabel()->text();
            failedLoads = loading->failedCount();
        };
        const bool reached = stepUntil([&] {
            check();
            return lobby() != nullptr;
        });
        check();
        EXPECT_FLOAT_EQ(loading->progressBar() ? loading->progressBar()->percentage() : 0, 95.0f)
            << "the lobby opens only at 95 per cent";
        EXPECT_TRUE(loading->allLoaded()) << "and only with every atlas in";
        return reached;
    }
    bool launchToLobby(GameApp& app) { return app.launch() && stepToLobby(); }
    int failedLoads = -1;
};

TEST_F(LaunchTest, FromTheSplashThroughTheLoadingPageToTheLobby) {
    GameApp app(DDZ_ART_DIR);
    ASSERT_TRUE(app.launch());
    EXPECT_EQ(eng::Director::instance().designSize(), (eng::Size{960, 640}));
    EXPECT_DOUBLE_EQ(eng::Director::instance().frameInterval(), 1.0 / 60.0);
    Loading* loading = page();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->opacity(), 255);
    for (int i = 1; i <= 4; ++i) {
        auto* line = dynamic_cast<eng::Label*>(loading->childByName("splashword" + std::to_string(i)));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), YInternationWords::getTips(("loginword" + std::to_string(i)).c_str()));
        EXPECT_FLOAT_EQ(line->positionY(), 640.0f / 6 - 15 * (i - 1));
    }

    runFor(5.05);
    EXPECT_EQ(loading->progressBar(), nullptr) << "still the splash";
    runFor(0.1);
    ASSERT_NE(loading->progressBar(), nullptr);
    EXPECT_TRUE(eng::FrameCache::instance().isAtlasLoaded("loading.plist"));
    EXPECT_TRUE(eng::FrameCache::instance().isAtlasLoaded("help.plist"));
    EXPECT_EQ(loading->loadedCount(), 0);

    ASSERT_TRUE(stepToLobby());
    EXPECT_EQ(failedLoads, 0);
    for (const std::string& name : Loading::atlasNames())
        EXPECT_TRUE(eng::FrameCache::instance().isAtlasLoaded(name + ".plist")) << name;
    frames(1);
    EXPECT_FALSE(eng::FrameCache::instance().isAtlasLoaded("loading.plist")) << "the loading page's own atlas goes";
    EXPECT_TRUE(eng::FrameCache::instance().isAtlasLoaded("help.plist"));

    // The lobby, with its coin label live for the host's answers.
    ASSERT_NE(lobby(), nullptr);
    for (const char* path : {"topnode/myname", "topnode/coinshake/mainscoreshow", "middlenode/entries/normalroom",
                             "middlenode/entries/endingroom", "bottomnode/quickstart"})
        EXPECT_NE(node(path), nullptr) << path;
    const int before = coins();
    EXPECT_EQ(nodeAs<eng::Label>("topnode/coinshake/mainscoreshow")->text(), std::to_string(before));
    eng::deliverReward(1, 100000);
    frames(1);
    EXPECT_EQ(nodeAs<eng::Label>("topnode/coinshake/mainscoreshow")->text(), std::to_string(before + 100000));
}

TEST_F(LaunchTest, TheBarRisesByItsTwoRatesStopsAt95AndWaitsForTheLastAtlas) {
    Loading* loading = dynamic_cast<Loading*>(open(Loading::createScene()));
    ASSERT_NE(loading, nullptr);
    loading->initStart();
    eng::ProgressBar* bar = loading->progressBar();
    eng::Node* glow = bar->childByTag(Loading::kGlowTag);
    const float width = bar->contentSize().width;
    loading->updateProgress(0.1f);
    EXPECT_NEAR(bar->percentage(), 0.6f, 1e-4);
    EXPECT_EQ(loading->percentLabel()->text(), "0%");
    EXPECT_NEAR(glow->positionX(), 0.6f * width / 100 - 40, 1e-3);

    // 27 completions, two of them failures (pictures the lobby does not draw):
    // the rate stays; each failure is logged and counted as done.
    screen_test::LogCapture log;
    const std::vector<std::string>& names = Loading::atlasNames();
    auto complete = [&](Loading* l, int i) {
        const bool fails = names[i] == "rocket" || names[i] == "bombAni";
        l->atlasLoaded(i, fails ? nullptr : eng::TextureCache::instance().load(names[i] + ".png"));
    };
    // Completions come in any order; here backwards, with a failure last.
    std::vector<int> order;
    for (int i = 27; i >= 0; --i)
        if (names[i] != "bombAni") order.push_back(i);
    order.push_back(25);
    ASSERT_EQ(names[25], "bombAni");
    for (int k = 0; k < 27; ++k) complete(loading, order[k]);
    EXPECT_TRUE(log.contains("the atlas rocket did not load"));
    EXPECT_EQ(loading->failedCount(), 1);
    EXPECT_EQ(loading->loadedCount(), 27);
    EXPECT_FALSE(loading->allLoaded());
    loading->updateProgress(0.1f);
    EXPECT_NEAR(bar->percentage(), 1.2f, 1e-4);
    for (int i = 0; i < 200; ++i) loading->updateProgress(0.1f);
    EXPECT_FLOAT_EQ(bar->percentage(), 95.0f);
    EXPECT_EQ(loading->percentLabel()->text(), "95%");
    frames(1);
    EXPECT_EQ(page(), loading) << "at 95 the page waits for the last atlas";

    // The 28th completion: the next tick hands over.
    complete(loading, order[27]);
    EXPECT_TRUE(loading->allLoaded());
    EXPECT_EQ(loading->failedCount(), 2);
    loading->updateProgress(0.1f);
    frames(1);
    EXPECT_NE(lobby(), nullptr);

    // From the first tick after the last completion the bar climbs 5 a tick.
    Loading* again = dynamic_cast<Loading*>(open(Loading::createScene()));
    again->initStart();
    for (int i = 0; i < 28; ++i) complete(again, i);
    again->updateProgress(0.1f);
    EXPECT_NEAR(again->progressBar()->percentage(), 5.0f, 1e-4);
    for (int i = 0; i < 17; ++i) again->updateProgress(0.1f);
    EXPECT_FLOAT_EQ(again->progressBar()->percentage(), 90.0f);
    frames(1);
    EXPECT_EQ(page(), again);
    again->updateProgress(0.1f);
    frames(1);
    EXPECT_NE(lobby(), nullptr);
}

TEST_F(LaunchTest, TheBackgroundDuringTheSplashHoldsItsTime) {
    GameApp app(DDZ_ART_DIR);
    ASSERT_TRUE(app.launch());
    runFor(3.0);
    app.enterBackground();
    EXPECT_FALSE(eng::Director::instance().isLoopRunning());
    runFor(10.0);
    app.enterForeground();
    runFor(2.0);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->progressBar(), nullptr) << "5 s of splash so far";
    runFor(0.2);
    EXPECT_NE(page()->progressBar(), nullptr);
}

// One trip through the game: launch, the lobby, quick start into room one, a
// round played to its end with the user's hand played by the computer's rules,
// then back to a new lobby. The coins the lobby shows are the coins stored.
TEST_F(LaunchTest, LaunchLobbyQuickStartAHostedRoundAndBackShowsTheStoredCoins) {
    GameApp app(DDZ_ART_DIR);
    ASSERT_TRUE(launchToLobby(app));
    const int start = coins();
    ASSERT_GT(start, 499);
    ASSERT_TRUE(tap("bottomnode/quickstart"));
    frames(1);
    auto* table = dynamic_cast<GameScene*>(screen());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->playMode(), 1010);
    runFor(1.1);
    ASSERT_EQ(table->handCards().size(), 17u);

    // Bidding: the user calls; the computers answer in turn.
    ASSERT_EQ(ddzProject::GetGrabLandlordFrist(), 1);
    ddzProject::SetMyGrabLandlord(1);
    for (int seat : {2, 0}) {
        if (ddzProject::CheckisDecideLord() != -1) break;
        ddzProject::GetAICallLord(seat);
    }
    if (ddzProject::CheckisDecideLord() == -1) ddzProject::SetMyGrabLandlord(1);
    ASSERT_NE(ddzProject::CheckisDecideLord(), -1);
    int moves = 0;
    while (ddzProject::CheckCurrentPlayEnd() == -1 && moves < 200) {
        const int seat = ddzProject::GetWhoCurrentPlay();
        CCard cards[20] = {};
        int count = 0;
        ASSERT_NE(ddzProject::PlayingCards(&count, cards, seat == 1 ? AUTO_PLAY_USER : seat, -1), -1) << seat;
        ++moves;
    }
    ASSERT_NE(ddzProject::CheckCurrentPlayEnd(), -1) << "the round ended";
    Manager_Account account{};
    ASSERT_EQ(ddzProject::manager_GetPlayEndAccount(&account), 0);
    EXPECT_EQ(coins(), account.m_CenterRemanderScore);
    EXPECT_NE(coins(), start) << "the round moved the user's coins";

    // Leave: the table returns to a new lobby.
    open(MainScene::createScene());
    ASSERT_NE(lobby(), nullptr);
    const std::string shown = nodeAs<eng::Label>("topnode/coinshake/mainscoreshow")->text();
    EXPECT_EQ(shown, std::to_string(coins()));
    // What is stored: a new start of the logic on the same folder reads it.
    ASSERT_EQ(ddzProject::UnInit(), 0);
    ASSERT_GE(ddzProject::Init(eng::FileUtils::instance().writableDir().c_str()), 0);
    EXPECT_EQ(shown, std::to_string(coins()));
}

}  // namespace
