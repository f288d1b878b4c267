#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "screens/dialogs/dialog.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/screen_fixture.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"
#include "widgets/button.h"

namespace {

namespace df = dialog_frame;

// A dialog built the way every dialog is: a background frame of 400 x 300, an
// OK button with a caption and a close cross.
struct SampleDialog : Dialog {
    static bool isOpen;
    static constexpr float kDx = 280, kDy = 170;   // the background's top-left on the page

    static eng::Vec2 middlePos(float x, float y) { return df::middlePos("samplelayer", "samplebg", kDx, kDy, x, y); }

    static void Show(Callback callback) {
        sharedCallback = callback;
        eng::ColourLayer* layer = df::openDialog("SampleDialog", "samplelayer", isOpen);
        if (!layer) return;
        eng::Sprite* bg = df::addBackground(layer, "samplebg", "samplebg.png", eng::PictureSource::Frame, {0, 0},
                                            df::BackgroundScale::Frame);
        eng::Button* ok = df::makeButton("btn_normal_gree_little.png", "btn_pressed_gree_little.png", "",
                                         eng::PictureSource::Frame, {"img_ddz_zi_qd.png"}, [layer, callback] {
                                             df::removeNow(layer, isOpen);
                                             if (callback) callback(nullptr);
                                         });
        ok->setName("okBtn");
        ok->setPosition(middlePos(480, 400));
        bg->addChild(ok);
        eng::Button* close = df::makeCloseButton("btn_normal_x.png", "btn_pressed_x.png", eng::PictureSource::Frame,
                                                 [layer] { df::closeAnimated(layer, isOpen, true); });
        close->setName("closeBtn");
        close->setPosition(middlePos(680, 170));
        bg->addChild(close);
        df::onBackKey(layer, [layer] { df::closeAnimated(layer, isOpen, true); });
        eng::Button* video = df::makeButton("btn_normal_gree_little.png", "btn_pressed_gree_little.png", "",
                                            eng::PictureSource::Frame, {}, nullptr);
        makeVideoButton(video, RT_Coins, [] { return kVideoCoins; });
        video->setName("videoBtn");
        video->setPosition(middlePos(340, 400));
        bg->addChild(video);
    }
    static constexpr int kVideoCoins = 700;
};
bool SampleDialog::isOpen = false;

class DialogFrameTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        solidFrames({"samplebg.png"}, {400, 300});
        solidFrames({"btn_normal_gree_little.png", "btn_pressed_gree_little.png"}, {120, 50});
        solidFrames({"img_ddz_zi_qd.png", "img_ddz_zi_qd01.png"}, {60, 30});
        solidFrames({"btn_normal_x.png", "btn_pressed_x.png"}, {40, 40});
        scene = runScene();
        // Something under the dialog that would hear a touch.
        below = eng::Button::create(eng::PictureSource::Frame, "samplebg.png");
        below->setScale(2.4f);
        below->setPosition(480, 320);
        below->addTouchEventListener([this](eng::Widget*, eng::TouchPhase p) {
            if (p == eng::TouchPhase::Began) ++belowTouches;
        });
        scene->addChild(below);
    }
    void tap(eng::Vec2 at) {
        eng::Director::instance().touchBegan(0, at);
        eng::Director::instance().touchEnded(0, at);
    }
    eng::Node* dialogLayer() { return scene->childByName("samplelayer"); }
    void tapAt(eng::Node* from, const std::string& path) {
        eng::Node* n = from ? from->findByPath(path) : nullptr;
        ASSERT_NE(n, nullptr) << path;
        const eng::Size size = n->contentSize();
        tap(n->convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    eng::Sprite* caption() {
        return static_cast<eng::Sprite*>(dialogLayer()->findByPath("samplebg/okBtn/caption"));
    }

    eng::Scene* scene = nullptr;
    eng::Button* below = nullptr;
    int belowTouches = 0;
};

TEST_F(DialogFrameTest, ShowPutsTheSwallowingLayerAndItsBackgroundOnTheRunningScene) {
    int calls = 0;
    SampleDialog::Show([&](eng::Node* n) {
        EXPECT_EQ(n, nullptr);
        ++calls;
    });
    eng::Node* layer = dialogLayer();
    ASSERT_TRUE(layer);
    EXPECT_TRUE(SampleDialog::isOpen);
    EXPECT_EQ(layer->opacity(), 125);
    EXPECT_EQ(layer->color(), (eng::Color3{0, 0, 0}));
    EXPECT_EQ(layer->contentSize(), (eng::Size{960, 640}));
    eng::Node* bg = layer->childByName("samplebg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->position(), (eng::Vec2{480, 320}));
    EXPECT_EQ(bg->scale(), 1.0f);
    // Design point (480, 400) from the page's top-left is (200, 70) on the background.
    EXPECT_EQ(SampleDialog::middlePos(480, 400), (eng::Vec2{200, 70}));
    EXPECT_EQ(df::middlePos(10, 20, 110, 120, bg), (eng::Vec2{100, 200}));

    // Nothing below hears a touch, wherever it lands.
    tap({100, 100});
    tap({480, 320});
    EXPECT_EQ(belowTouches, 0);
    EXPECT_EQ(calls, 0);

    // A second Show while open only replaces the shared callback.
    int second = 0;
    SampleDialog::Show([&](eng::Node*) { ++second; });
    EXPECT_EQ(scene->children().size(), 2u);
    Dialog::doCallback();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(calls, 0);
}

TEST_F(DialogFrameTest, ButtonsActOnReleaseAndTheirCaptionFollowsTheTouch) {
    int calls = 0;
    SampleDialog::Show([&](eng::Node*) { ++calls; });
    const eng::Vec2 ok{480, 240};   // the OK button on screen
    eng::Director::instance().touchBegan(0, ok);
    EXPECT_EQ(caption()->pictureName(), "img_ddz_zi_qd01.png");
    // Dragged off and released outside: normal caption, no action.
    eng::Director::instance().touchMoved(0, {900, 600});
    eng::Director::instance().touchEnded(0, {900, 600});
    EXPECT_EQ(caption()->pictureName(), "img_ddz_zi_qd.png");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(SampleDialog::isOpen);

    tap(ok);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(SampleDialog::isOpen);
    EXPECT_EQ(dialogLayer(), nullptr);   // removed at once
    EXPECT_EQ(belowTouches, 0);
    frames();
    tap({480, 320});
    EXPECT_EQ(belowTouches, 1);          // the scene hears touches again
}

TEST_F(DialogFrameTest, CloseShrinksAwayAndGivesUpTheNameToANewCopy) {
    SampleDialog::Show(nullptr);
    eng::Node* old = dialogLayer();
    tap({660, 450});   // the cross at the background's top-right corner
    EXPECT_FALSE(SampleDialog::isOpen);
    EXPECT_EQ(old->opacity(), 0);
    EXPECT_EQ(old->name(), "");
    EXPECT_EQ(old->parent(), scene);   // still shrinking
    seconds(0.1);
    EXPECT_NEAR(old->scale(), 0.5f, 0.01f);

    // Opened again within the 0.2 s: the new copy is the one found by name.
    SampleDialog::Show(nullptr);
    eng::Node* fresh = dialogLayer();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, old);
    eng::WeakRef<eng::Node> oldHandle(old);
    seconds(0.15);
    EXPECT_TRUE(oldHandle.expired());   // the old one has gone at the end of its animation
    EXPECT_EQ(dialogLayer(), fresh);
    EXPECT_EQ(fresh->scale(), 1.0f);
    EXPECT_EQ(host->adPoints(), std::vector<int>{AP_LobbyDialogClosed});
    EXPECT_TRUE(SampleDialog::isOpen) << "the old copy's end leaves the new copy's flag alone";
}

// However the layer goes -- not only by the dialog's own buttons -- the flag is
// clear afterwards and the dialog opens again.
TEST_F(DialogFrameTest, TheOpenFlagGoesWithTheLayerWhateverTakesItAway) {
    struct Way {
        const char* name;
        std::function<void(eng::Node* layer)> take;
    } ways[] = {
        {"removed by its opener", [](eng::Node* layer) { layer->removeFromParent(); }},
        {"every child of the scene removed", [this](eng::Node*) { scene->removeAllChildren(); }},
        {"its scene replaced",
         [this](eng::Node*) {
             eng::Director::instance().replaceScene(eng::create<eng::Scene>());
             frames(1);
             scene = eng::Director::instance().runningScene();
         }},
        {"the back key", [](eng::Node*) {
             eng::Director::instance().keyPressed(eng::kKeyBack);
             eng::Director::instance().keyReleased(eng::kKeyBack);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        SampleDialog::Show(nullptr);
        ASSERT_TRUE(SampleDialog::isOpen);
        way.take(dialogLayer());
        EXPECT_FALSE(SampleDialog::isOpen);
        seconds(0.3);
        SampleDialog::Show(nullptr);
        EXPECT_TRUE(SampleDialog::isOpen);
        ASSERT_NE(dialogLayer(), nullptr) << "it opens again";
        dialogLayer()->removeFromParent();
        frames(1);
    }
}

// One video at a time: presses while the video asked is awaited ask nothing;
// its answer pays once and lets the button ask again; a dialog that goes
// before the answer ends the wait.
TEST_F(DialogFrameTest, AVideoButtonAsksOnceUntilTheAnswerAndTheAnswerPaysOnce) {
    PersonData::getInstance()->init();
    const int start = coins();
    SampleDialog::Show(nullptr);
    auto* video = dynamic_cast<eng::Button*>(dialogLayer()->findByPath("samplebg/videoBtn"));
    ASSERT_NE(video, nullptr);
    const eng::Vec2 at = video->convertToWorldSpace({60, 25});
    for (int i = 0; i < 3; ++i) tap(at);   // three presses in one frame: a double click and one more
    ASSERT_EQ(host->videos().size(), 1u);
    EXPECT_EQ(host->videos()[0].type, RT_Coins);
    EXPECT_EQ(host->videos()[0].count, SampleDialog::kVideoCoins);
    EXPECT_FALSE(video->isEnabled());
    EXPECT_TRUE(Dialog::videoAwaited());
    frames(2);
    tap(at);
    EXPECT_EQ(host->videos().size(), 1u) << "still awaited a frame later";

    JniCallCplus::getInstance()->getRewardsType(RT_Coins, SampleDialog::kVideoCoins);
    EXPECT_EQ(coins(), start + SampleDialog::kVideoCoins);
    EXPECT_TRUE(video->isEnabled());
    EXPECT_FALSE(Dialog::videoAwaited());
    tap(at);
    EXPECT_EQ(host->videos().size(), 2u) << "asks again after the answer";

    // Broken off: no answer ever comes. The dialog goes, and with it the wait.
    tap({660, 450});
    seconds(0.3);
    EXPECT_FALSE(Dialog::videoAwaited());
    SampleDialog::Show(nullptr);
    tapAt(dialogLayer(), "samplebg/videoBtn");
    EXPECT_EQ(host->videos().size(), 3u);
    // Two answers for the two videos asked: each pays once.
    JniCallCplus::getInstance()->getRewardsType(RT_Coins, SampleDialog::kVideoCoins);
    JniCallCplus::getInstance()->getRewardsType(RT_Coins, SampleDialog::kVideoCoins);
    EXPECT_EQ(coins(), start + 3 * SampleDialog::kVideoCoins);
}

TEST_F(DialogFrameTest, TheBackKeyClosesTheDialogOnceThroughTheSwallowedTouches) {
    SampleDialog::Show(nullptr);
    eng::Director::instance().touchBegan(3, {100, 100});   // a touch held on the layer
    eng::Director::instance().keyPressed(eng::kKeyBack);
    eng::Director::instance().keyReleased(eng::kKeyBack);
    EXPECT_FALSE(SampleDialog::isOpen);
    eng::Director::instance().keyReleased(eng::kKeyBack);   // a closing dialog hears it no more
    eng::Director::instance().touchEnded(3, {100, 100});
    seconds(0.3);
    EXPECT_EQ(scene->children().size(), 1u);
    EXPECT_EQ(host->adPoints(), std::vector<int>{AP_LobbyDialogClosed});
}

TEST_F(DialogFrameTest, BackgroundScalesFollowTheVisibleHeight) {
    eng::Director::instance().setFrameSize(960, 720);   // visible height 720
    EXPECT_FLOAT_EQ(df::backgroundScale(df::BackgroundScale::Frame), 1.125f);
    EXPECT_EQ(df::backgroundScale(df::BackgroundScale::File08), static_cast<float>(1.125 * 0.8));
    EXPECT_EQ(df::backgroundScale(df::BackgroundScale::File064),
              static_cast<float>(static_cast<double>(static_cast<float>(1.125 * 0.8)) * 0.8));
    EXPECT_EQ(df::backgroundScale(df::BackgroundScale::File07), static_cast<float>(1.125 * 0.7));
    EXPECT_EQ(df::topPos(10, 20), (eng::Vec2{10, 700}));
    EXPECT_EQ(df::topPos(100, 10, 20), (eng::Vec2{10, 80}));
    EXPECT_EQ(df::pressedCaptionName("img_ddz_zi_qd.png"), "img_ddz_zi_qd01.png");
    EXPECT_EQ(df::pressedCaptionName("word"), "word01");
    // No running scene: nothing is built.
    eng::Director::instance().reset();
    bool flag = false;
    EXPECT_EQ(df::openDialog(nullptr, "x", flag), nullptr);
    EXPECT_FALSE(flag) << "nothing opened, nothing to close";
    EXPECT_EQ(df::middlePos("x", "y", 1, 2, 3, 4), (eng::Vec2{2, -2}));
}

}  // namespace
