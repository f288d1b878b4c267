// The endgame level list: the three looks from the record, the entry rules
// with their toast and notice, the lock asked before the coins, and the
// notice's two buttons from the lobby and from the table.
#include <gtest/gtest.h>

#include "lobby_harness.h"

namespace {

using lobby_test::LobbyHarness;

class LevelsTest : public LobbyHarness {
protected:
    // Levels 1..n open, the rest locked (a fresh record opens level 1 only).
    void openLevels(int n) {
        for (int L = 1; L <= n; ++L) ASSERT_EQ(ddzProject::manager_OpenPlayMode(MainScene::getRoomID(L)), 0);
    }
    eng::Node* openList() {
        openLobby();
        EXPECT_TRUE(tap("middlenode/entries/endingroom"));
        return lobby->crackPanel();
    }
    eng::Button* level(int L) { return dynamic_cast<eng::Button*>(lobby->crackPanel()->childByTag(L)); }
    void tapLevel(int L) {
        tapNode(level(L));
        frames(1);
    }
    // The notice's buttons: 0 the blue one (back to a lobby), 1 the yellow one.
    static eng::Button* endTipButton(int i) {
        eng::Node* layer = sceneChild("exitlayer");
        eng::Node* bg = layer ? layer->childByName("exitbg") : nullptr;
        if (!bg) return nullptr;
        std::vector<eng::Button*> buttons;
        for (eng::Node* n : bg->children())
            if (auto* b = dynamic_cast<eng::Button*>(n)) buttons.push_back(b);
        return i < static_cast<int>(buttons.size()) ? buttons[i] : nullptr;
    }
    enum class Look { Locked, Highest, Passed };
    void expectLook(int L, Look look) {
        SCOPED_TRACE(testing::Message() << "level " << L);
        eng::Button* b = level(L);
        ASSERT_NE(b, nullptr);
        const char* suffix = look == Look::Locked ? "03" : look == Look::Highest ? "02" : "01";
        EXPECT_EQ(b->normalPicture().name, std::string("btn_normal_cj_") + suffix + ".png");
        EXPECT_EQ(b->pressedPicture().empty(), look == Look::Locked);
        auto* number = dynamic_cast<eng::Label*>(b->childByTag(1));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->text(), std::to_string(L));
        EXPECT_EQ(number->charMapPicture().name, std::string("img_ddz_cj_nub_") + suffix + ".png");
        auto* state = dynamic_cast<eng::Sprite*>(b->childByName("state"));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->pictureName(), look == Look::Locked ? "img_cj_suo.png" : "");
    }
};

TEST_F(LevelsTest, TheListShowsLockedHighestAndPassedLevelsFromTheRecord) {
    eng::Node* panel = openList();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(lobby->middleNode()->isVisible());
    ASSERT_EQ(panel->childCount(), 11u);
    expectLook(1, Look::Highest);
    for (int L = 2; L <= 10; ++L) expectLook(L, Look::Locked);
    // Two rows of five, 155 apart.
    EXPECT_FLOAT_EQ(level(2)->positionX() - level(1)->positionX(), 155);
    EXPECT_FLOAT_EQ(level(6)->positionX(), level(1)->positionX());
    EXPECT_GT(level(1)->positionY(), level(6)->positionY());

    openLevels(4);
    openList();
    for (int L = 1; L <= 3; ++L) expectLook(L, Look::Passed);
    expectLook(4, Look::Highest);
    for (int L = 5; L <= 10; ++L) expectLook(L, Look::Locked);

    // Leaving and opening again: one back button and ten levels.
    ASSERT_TRUE(tap(std::string(MainScene::kCrackPanel) + "/backbtn"));
    EXPECT_TRUE(lobby->middleNode()->isVisible());
    EXPECT_EQ(lobby->crackPanel()->childCount(), 1u) << "the levels go with the back button";
    ASSERT_TRUE(tap("middlenode/entries/endingroom"));
    EXPECT_EQ(lobby->crackPanel()->childCount(), 11u);
}

TEST_F(LevelsTest, ALockedLevelDoesNothingEvenWithFewCoins) {
    for (int coins : {0, 4999, 100000}) {
        SCOPED_TRACE(coins);
        setCoins(coins);
        openList();
        tapLevel(2);
        tapLevel(7);
        EXPECT_TRUE(host->toasts().empty()) << "the lock is asked before the coins";
        EXPECT_EQ(runningLobby(), lobby);
        EXPECT_FALSE(EndTipDialog::isOpen);
    }
}

TEST_F(LevelsTest, EntryRulesByLevelCoinsAndTheNextLevel) {
    struct Case {
        int opened, level, coins;
        enum { Table, Toast, Notice } outcome;
    } cases[] = {
        {2, 1, 0, Case::Table},       {2, 2, 0, Case::Table},        {3, 3, 4999, Case::Toast},
        {3, 3, 5000, Case::Notice},   {4, 3, 0, Case::Table},        {9, 9, 4999, Case::Toast},
        {10, 10, 499, Case::Toast},   {10, 10, 500, Case::Notice},   {10, 9, 0, Case::Table},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.opened << " open, level " << c.level << ", " << c.coins << " coins");
        openLevels(c.opened);
        setCoins(c.coins);
        openList();
        const std::size_t toasts = host->toasts().size();
        tapLevel(c.level);
        switch (c.outcome) {
        case Case::Table:
            ASSERT_NE(runningTable(), nullptr);
            EXPECT_EQ(runningTable()->crackLevel(), c.level);
            EXPECT_EQ(runningTable()->playMode(), 4000 + 10 * c.level);
            break;
        case Case::Toast:
            ASSERT_EQ(host->toasts().size(), toasts + 1);
            EXPECT_EQ(host->toasts().back(), tooFewCoins());
            EXPECT_EQ(runningLobby(), lobby);
            break;
        case Case::Notice:
            EXPECT_EQ(host->toasts().size(), toasts);
            EXPECT_TRUE(EndTipDialog::isOpen);
            EXPECT_NE(sceneChild("exitlayer"), nullptr);
            break;
        }
    }
}

TEST_F(LevelsTest, OnceLevelTenIsWonItIsEnteredDirectly) {
    openLevels(10);
    ASSERT_EQ(ddzProject::manager_OpenPlayMode(4110), 0);
    setCoins(0);
    openList();
    tapLevel(10);
    ASSERT_NE(runningTable(), nullptr);
    EXPECT_EQ(runningTable()->crackLevel(), 10);
}

TEST_F(LevelsTest, TheNoticesGoOnButtonOpensTheLevelAndItsOtherButtonANewLobby) {
    openLevels(3);
    setCoins(5000);
    openList();
    tapLevel(3);
    ASSERT_TRUE(EndTipDialog::isOpen);
    eng::Node* bg = sceneChild("exitlayer")->childByName("exitbg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(bg)->pictureName(), "img_ddz_fhtk_bg.png");
    // The notice comes before the level is paid: it names the entry fee, not a
    // failed challenge.
    EXPECT_NE(YInternationWords::chineseWord("cjts1").find("500"), std::string::npos);
    EXPECT_EQ(YInternationWords::chineseWord("cjts1").find("失败"), std::string::npos);
    saveShot("endtip");
    // Under the notice the lobby hears no touch.
    tapAt(centreOf(node("bottomnode/quickstart")));
    frames(1);
    EXPECT_EQ(runningLobby(), lobby);

    // A second Show while it is open does nothing and drops its callback.
    bool secondRan = false;
    EndTipDialog::Show([&](eng::Node*) { secondRan = true; });
    EXPECT_EQ(sceneChild("exitlayer")->childCount(), 1u);

    ASSERT_NE(endTipButton(0), nullptr);
    EXPECT_EQ(endTipButton(0)->normalPicture().name, "btn_normal_blun_little.png");
    EXPECT_EQ(endTipButton(1)->normalPicture().name, "btn_normal_huang_little.png");
    EXPECT_EQ(endTipButton(2), nullptr);
    // The two lines stand above the buttons, the buttons inside the background.
    for (int i = 0; i < 2; ++i) {
        EXPECT_LT(endTipButton(i)->positionY(), 170 - 11) << i;
        EXPECT_GT(endTipButton(i)->positionY() - endTipButton(i)->contentSize().height, 0) << i;
    }
    tapNode(endTipButton(1));
    frames(1);
    EXPECT_FALSE(secondRan);
    EXPECT_FALSE(EndTipDialog::isOpen);
    ASSERT_NE(runningTable(), nullptr);
    EXPECT_EQ(runningTable()->crackLevel(), 3);

    // From the table the blue button leaves for the lobby.
    EndTipDialog::Show({});
    ASSERT_TRUE(EndTipDialog::isOpen);
    tapNode(endTipButton(0));
    frames(1);
    EXPECT_FALSE(EndTipDialog::isOpen);
    ASSERT_NE(runningLobby(), nullptr);

    // From a lobby it makes a new lobby, whose coin label stays live.
    MainScene* before = runningLobby();
    EndTipDialog::Show({});
    tapNode(endTipButton(0));
    frames(1);
    ASSERT_NE(runningLobby(), nullptr);
    EXPECT_NE(runningLobby(), before);
    setCoins(777);
    MainScene::RefreshGoldCount(1);
    EXPECT_EQ(coinLabel(), "777");

    // An empty callback: the go-on button only closes the notice.
    EndTipDialog::Show({});
    tapNode(endTipButton(1));
    frames(1);
    EXPECT_FALSE(EndTipDialog::isOpen);
    EXPECT_EQ(sceneChild("exitlayer"), nullptr);
    EXPECT_NE(runningLobby(), nullptr);
}

}  // namespace
