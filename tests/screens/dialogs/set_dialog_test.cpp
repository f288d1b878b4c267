// The settings dialog, opened from the lobby's and the table's settings
// buttons: each slider switched by drag and by tap, what the sound manager then
// plays, what the profile stores across a restart, a drag given up.
#include <gtest/gtest.h>

#include <algorithm>

#include "screens/dialogs/set_dialog.h"
#include "screens/lobby/lobby_harness.h"
#include "screens/services/host_bridge.h"
#include "services/settings_store.h"
#include "widgets/slider.h"

namespace {

using Op = eng::RecordingAudioBackend::Op;

class SetDialogTest : public lobby_test::LobbyHarness {
protected:
    void SetUp() override {
        LobbyHarness::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        registerSettingsAndProfileDialogs();
    }

    void openFromLobby() {
        if (!runningLobby()) openLobby();
        ASSERT_TRUE(tap("topnode/setting"));
        ASSERT_TRUE(SetDialog::isOpen);
    }
    void openFromTable() {
        if (!runningTable()) {
            open(GameScene::createScene(1010));
            runFor(1.0);
        }
        GameScene* t = runningTable();
        ASSERT_NE(t, nullptr);
        if (!t->topBar()->isVisible()) {
            ASSERT_TRUE(tap("topdownbtn"));
            runFor(0.3);
        }
        tapNode(t->topBar()->childByTag(GameScene::kStatusStripTag)->childByName("setbtn"));
        ASSERT_TRUE(SetDialog::isOpen);
    }
    eng::Node* bg() const {
        eng::Node* layer = sceneChild(SetDialog::kLayer);
        return layer ? layer->childByName(SetDialog::kBackground) : nullptr;
    }
    eng::Slider* slider(int tag) const { return bg() ? dynamic_cast<eng::Slider*>(bg()->childByTag(tag)) : nullptr; }
    // The world point of a slider at `percent` of its bar.
    eng::Vec2 at(int tag, float percent) const {
        eng::Slider* s = slider(tag);
        return s->convertToWorldSpace({s->contentSize().width * percent / 100, s->contentSize().height / 2});
    }
    static const char* keyOf(int tag) {
        return tag == SetDialog::kMusicTag ? "music_key" : tag == SetDialog::kEffectTag ? "sound_key" : "shake_key";
    }
    static bool stored(int tag) { return eng::SettingsStore::instance().getBool(keyOf(tag), true); }
    // The live switch where it lives.
    static bool live(int tag) { return SetDialog::switchOf(tag); }
    std::size_t count(Op op) const {
        const auto calls = audio->calls();
        return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [op](const auto& c) { return c.op == op; }));
    }
    static bool endsWith(const std::string& s, const std::string& end) {
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    }
    // The app quits and starts again on the same data folder.
    void restart() {
        eng::SettingsStore::instance().reload();
        PersonData::resetForTests();
        AudioManager::resetForTests();
        PersonData::getInstance()->init();
    }
    // Checks the sound manager really follows the switch of `tag`.
    void expectSound(int tag, bool on, const std::string& track) {
        if (tag == SetDialog::kMusicTag) {
            EXPECT_EQ(audio->musicPlaying(), on);
            if (on) {
                EXPECT_TRUE(endsWith(audio->musicPath(), track)) << audio->musicPath();
            }
        } else if (tag == SetDialog::kEffectTag) {
            const std::size_t before = audio->effectPaths().size();
            AudioManager::getInstance()->goldSound();
            EXPECT_EQ(audio->effectPaths().size(), before + (on ? 1 : 0));
        }
    }
};

TEST_F(SetDialogTest, AFreshInstallOpensWithEverySwitchOnAndASecondShowOnlyReplacesTheCallback) {
    openFromLobby();
    for (int tag : {1, 2, 3}) {
        ASSERT_NE(slider(tag), nullptr) << tag;
        EXPECT_EQ(slider(tag)->percent(), SetDialog::kOn) << tag;
        auto* caption = dynamic_cast<eng::Label*>(slider(tag)->childByName("caption"));
        ASSERT_NE(caption, nullptr);
        EXPECT_FALSE(caption->text().empty()) << tag;
    }
    EXPECT_EQ(dynamic_cast<eng::Label*>(bg()->findByPath("version/versiontext"))->text(), "1.0.0");
    EXPECT_FLOAT_EQ(bg()->scale(), 0.64f);

    int called = 0;
    SetDialog::Show(true, [&](eng::Node*) { ++called; });
    std::size_t layers = 0;
    for (eng::Node* c : eng::Director::instance().runningScene()->children()) layers += c->name() == SetDialog::kLayer;
    EXPECT_EQ(layers, 1u);
    Dialog::doCallback();
    EXPECT_EQ(called, 1) << "the second Show put its callback into the shared slot";
}

// Every slider from the lobby and from the table: dragged off and on, tapped
// off on the left of its bar and on near its right end; the switch lives and
// is stored after each, and comes back after a restart.
TEST_F(SetDialogTest, EachSliderSwitchesByDragAndByTapFromBothScreensAndIsStoredAcrossARestart) {
    struct Case {
        bool lobby;
        int tag;
    } cases[] = {{true, 1}, {true, 2}, {true, 3}, {false, 1}, {false, 2}, {false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lobby ? "lobby" : "table") + " slider " + std::to_string(c.tag));
        const std::string track = c.lobby ? "dt_bg.mp3" : "mg_bg.mp3";
        c.lobby ? openFromLobby() : openFromTable();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(live(c.tag));

        drag(at(c.tag, 83), at(c.tag, 10));
        EXPECT_EQ(slider(c.tag)->percent(), SetDialog::kOff);
        EXPECT_FALSE(live(c.tag));
        EXPECT_FALSE(stored(c.tag));
        expectSound(c.tag, false, track);

        drag(at(c.tag, 17), at(c.tag, 90));
        EXPECT_EQ(slider(c.tag)->percent(), SetDialog::kOn);
        EXPECT_TRUE(live(c.tag));
        EXPECT_TRUE(stored(c.tag));
        expectSound(c.tag, true, track);

        tapAt(at(c.tag, 30));
        EXPECT_EQ(slider(c.tag)->percent(), SetDialog::kOff);
        EXPECT_FALSE(stored(c.tag));
        expectSound(c.tag, false, track);

        // 82 per cent is still off; from 83 on.
        tapAt(at(c.tag, 82));
        EXPECT_EQ(slider(c.tag)->percent(), SetDialog::kOff);
        tapAt(at(c.tag, 96));
        EXPECT_EQ(slider(c.tag)->percent(), SetDialog::kOn);
        EXPECT_TRUE(stored(c.tag));
        expectSound(c.tag, true, track);

        // Left off; the app restarts and the dialog opens where it was left.
        tapAt(at(c.tag, 5));
        ASSERT_FALSE(stored(c.tag));
        tapNode(bg()->childByName("closebtn"));
        runFor(0.3);
        ASSERT_FALSE(SetDialog::isOpen);
        restart();
        EXPECT_FALSE(live(c.tag));
        openLobby();
        if (c.tag == SetDialog::kMusicTag) {
            EXPECT_FALSE(audio->musicPlaying()) << "a lobby with music off is silent";
        }
        openFromLobby();
        EXPECT_EQ(slider(c.tag)->percent(), SetDialog::kOff);
        tapAt(at(c.tag, 96));   // back on for the next case
        EXPECT_TRUE(stored(c.tag));
        expectSound(c.tag, true, "dt_bg.mp3");
        tapNode(bg()->childByName("closebtn"));
        runFor(0.3);
    }
}

TEST_F(SetDialogTest, ACancelledDragPutsTheThumbBackAndChangesNothing) {
    openFromLobby();
    const std::size_t stops = count(Op::StopMusic);
    for (int tag : {1, 2, 3}) {
        SCOPED_TRACE(tag);
        // Taken away by the system half-way.
        drag(at(tag, 83), at(tag, 5), 8, true);
        EXPECT_EQ(slider(tag)->percent(), SetDialog::kOn);
        // Released off the slider: given up as well.
        eng::Vec2 off = at(tag, 5);
        off.y += 120;
        drag(at(tag, 83), off);
        EXPECT_EQ(slider(tag)->percent(), SetDialog::kOn);
        EXPECT_TRUE(live(tag));
        EXPECT_FALSE(eng::SettingsStore::instance().contains(keyOf(tag))) << "nothing stored";
    }
    EXPECT_EQ(count(Op::StopMusic), stops);
    EXPECT_TRUE(audio->musicPlaying());
}

// A tap that a slider takes is the slider's alone: switching music "on" while
// it plays neither stops nor restarts the track.
TEST_F(SetDialogTest, MusicOnWhileItPlaysLeavesTheTrackAlone) {
    openFromLobby();
    ASSERT_TRUE(audio->musicPlaying());
    const std::size_t plays = count(Op::PlayMusic), stops = count(Op::StopMusic);
    tapAt(at(SetDialog::kMusicTag, 96));
    drag(at(SetDialog::kMusicTag, 83), at(SetDialog::kMusicTag, 99));
    EXPECT_EQ(count(Op::PlayMusic), plays);
    EXPECT_EQ(count(Op::StopMusic), stops);
    EXPECT_EQ(slider(SetDialog::kMusicTag)->percent(), SetDialog::kOn);
    // Off and on again starts the lobby's track once.
    tapAt(at(SetDialog::kMusicTag, 10));
    tapAt(at(SetDialog::kMusicTag, 96));
    EXPECT_EQ(count(Op::PlayMusic), plays + 1);
    EXPECT_TRUE(endsWith(audio->musicPath(), "dt_bg.mp3"));
}

TEST_F(SetDialogTest, TouchesOutsideTheSlidersChangeNothingAndReachNothingBelow) {
    openFromLobby();
    const std::size_t calls = audio->calls().size();
    // The lobby's rules button lies under the dark layer beside the panel;
    // the corner of the screen and a blank spot of the panel are no slider.
    eng::Node* rules = node("middlenode/entries/rule");
    ASSERT_NE(rules, nullptr);
    const eng::Size bs = bg()->contentSize();
    const eng::Vec2 blank = bg()->convertToWorldSpace({bs.width * 0.75f, bs.height * 0.3f});
    for (eng::Vec2 p : {centreOf(rules), eng::Vec2{5, 5}, blank}) tapAt(p);
    EXPECT_FALSE(RuleDialog::isOpen);
    for (int tag : {1, 2, 3}) EXPECT_EQ(slider(tag)->percent(), SetDialog::kOn);
    EXPECT_EQ(audio->calls().size(), calls);
    // Caption taps are no slider taps either.
    tapNode(slider(SetDialog::kEffectTag)->childByName("caption"));
    EXPECT_TRUE(live(SetDialog::kEffectTag));
}

TEST_F(SetDialogTest, ClosingAtTheTableReportsTheAdPointAndTheTableGoesOn) {
    openFromTable();
    GameScene* t = runningTable();
    tapAt(at(SetDialog::kMusicTag, 5));
    ASSERT_FALSE(audio->musicPlaying());
    tapNode(bg()->childByName("closebtn"));
    EXPECT_FALSE(SetDialog::isOpen);
    // Open again within the shrinking 0.2 s: a second copy while the first goes.
    SetDialog::Show(false, {});
    ASSERT_NE(bg(), nullptr);
    EXPECT_EQ(slider(SetDialog::kMusicTag)->percent(), SetDialog::kOff);
    tapNode(bg()->childByName("closebtn"));
    runFor(0.3);
    EXPECT_EQ(host->adPoints(), (std::vector<int>{AP_LobbyDialogClosed, AP_LobbyDialogClosed}));
    EXPECT_EQ(sceneChild(SetDialog::kLayer), nullptr);
    EXPECT_EQ(runningTable(), t);
    // A new round start keeps quiet while music is off.
    AudioManager::getInstance()->playBgSound(1);
    EXPECT_FALSE(audio->musicPlaying());
}

TEST_F(SetDialogTest, TheDialogGoesWithItsTableAndOpensAgainOnTheLobby) {
    openFromTable();
    openLobby();   // the table is replaced under the open dialog
    EXPECT_FALSE(SetDialog::isOpen);
    openFromLobby();
    EXPECT_NE(bg(), nullptr);
}

}  // namespace
