// A scene that is going away: from the moment its replacement is asked for it
// takes no more input, opens nothing and charges nothing. Two fingers in one
// frame (quick start and a dialog's button) open no dialog on the lobby that
// is about to go, and every such dialog opens again on the next lobby; a table
// left in the frame before its deal takes no entry fee.
#include <gtest/gtest.h>

#include <functional>

#include "lobby_harness.h"
#include "screens/dialogs/leave_dialog.h"

namespace {

using lobby_test::LobbyHarness;

class LeavingSceneTest : public LobbyHarness {
protected:
    void openTable(int modeOrLevel) { ASSERT_NE(open(GameScene::createScene(modeOrLevel)), nullptr); }
};

TEST_F(LeavingSceneTest, ASecondTapInTheFrameOfQuickStartOpensNothingAndTheDialogStillOpensLater) {
    struct Case {
        const char* button;   // on the lobby
        const char* layer;    // the dialog's layer on the running scene
        bool* isOpen;
    } cases[] = {
        {"middlenode/entries/rule", "rulelayer", &RuleDialog::isOpen},
        {"topnode/coinshake/addcoins", "watchadgoldlayer", &WatchADGoldDialog::isOpen},
        {"topnode/forbitnotice", "forbitnoticelayer", &ForbitNoticeDialog::isOpen},
        {"topnode/greenstate", "greenstatelayer", &GreenStateDialog::isOpen},
    };
    setCoins(5000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        openLobby();
        ASSERT_TRUE(tap("bottomnode/quickstart"));
        ASSERT_NE(eng::Director::instance().pendingScene(), nullptr);
        ASSERT_TRUE(tap(c.button));   // the same frame
        EXPECT_FALSE(*c.isOpen);
        for (eng::Node* child : eng::Director::instance().runningScene()->children())
            EXPECT_NE(child->name(), c.layer) << "opened on the lobby that goes";
        frames(2);
        ASSERT_NE(runningTable(), nullptr);
        EXPECT_FALSE(*c.isOpen);

        // The next lobby opens it.
        openLobby();
        ASSERT_TRUE(tap(c.button));
        EXPECT_TRUE(*c.isOpen);
        EXPECT_NE(sceneChild(c.layer), nullptr);
    }
}

// Leaving the table in the frame before its first deal (the back key and the
// confirmation between two frames): the deal's action would still run in the
// next frame, before the lobby takes over. No round starts and no coin moves.
TEST_F(LeavingSceneTest, ATableLeftTheFrameBeforeItsDealChargesNothing) {
    for (int mode : {1, 1010}) {   // the first endgame level, the first room
        SCOPED_TRACE(mode);
        setCoins(5000);
        // The frames from opening a table to its deal.
        openTable(mode);
        int toDeal = 0;
        while (runningTable()->handCards().empty() && toDeal < 600) {
            frames(1);
            ++toDeal;
        }
        ASSERT_LT(toDeal, 600);
        // The probe's round is given up here, so the leave below has no round of its own to abandon.
        if (ddzProject::CheckCurrentPlayEnd() == -1) ddzProject::CurrentPlayAbort();
        setCoins(5000);

        openTable(mode);
        frames(toDeal - 1);
        ASSERT_TRUE(runningTable()->handCards().empty());
        key(eng::kKeyBack);
        ASSERT_TRUE(ExitDialog::isOpen);
        eng::Node* confirm = sceneChild("exitlayer")->findByPath("exitbg/confirmbtn");
        ASSERT_NE(confirm, nullptr);
        tapNode(confirm);
        frames(2);
        ASSERT_NE(runningLobby(), nullptr);
        EXPECT_EQ(coins(), 5000) << "no entry fee for a table already left";
        EXPECT_EQ(coinLabel(), "5000");
        EXPECT_FALSE(ExitDialog::isOpen);
    }
}

}  // namespace
