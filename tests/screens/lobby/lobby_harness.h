// The lobby suites' harness: the screen harness with every atlas of the game
// loaded (as the loading page leaves them), the lobby's dialog slots cleared,
// and helpers to set the coins, open a lobby and read what a tap led to. The
// dialogs' open flags are not reset here: they clear with their layers.
#pragma once

#include <string>

#include "core/director.h"
#include "screens/dialogs/notices/notices.h"
#include "screens/harness.h"
#include "screens/lobby/main_scene.h"
#include "screens/app/loading.h"
#include "screens/services/words.h"
#include "session/ddz_project.h"
#include "text/label.h"
#include "textures/frame_cache.h"
#include "widgets/button.h"

namespace lobby_test {

class LobbyHarness : public screen_test::ScreenHarness {
protected:
    void SetUp() override {
        ScreenHarness::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        for (const std::string& name : Loading::atlasNames())
            ASSERT_TRUE(eng::FrameCache::instance().addFramesFromFile(name + ".plist")) << name;
        ASSERT_TRUE(eng::FrameCache::instance().addFramesFromFile("loading.plist"));
        MainScene::links() = {};
    }
    void TearDown() override {
        MainScene::links() = {};
        ScreenHarness::TearDown();
    }

    // The coins become exactly `n` (through the facade, which saves them).
    void setCoins(int n) {
        const int now = coins();
        ASSERT_EQ(ddzProject::manager_DataEntryTryGold(static_cast<long>(n) - now), 0);
        ASSERT_EQ(coins(), n);
    }

    MainScene* openLobby() {
        lobby = dynamic_cast<MainScene*>(open(MainScene::createScene()));
        return lobby;
    }
    // The running scene's first layer as the table, null when it is not one.
    GameScene* runningTable() const { return dynamic_cast<GameScene*>(screen()); }
    MainScene* runningLobby() const { return dynamic_cast<MainScene*>(screen()); }
    // A child of the running scene by name (a dialog's layer).
    static eng::Node* sceneChild(const std::string& name) {
        eng::Scene* s = eng::Director::instance().runningScene();
        return s ? s->childByName(name) : nullptr;
    }
    void tapNode(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        tapAt(centreOf(n));
    }
    std::string coinLabel() const {
        auto* l = nodeAs<eng::Label>("topnode/coinshake/mainscoreshow");
        return l ? l->text() : "<no label>";
    }
    std::string tooFewCoins() const { return YInternationWords::getTips("jbbz"); }

    MainScene* lobby = nullptr;
};

}  // namespace lobby_test
