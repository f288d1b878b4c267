// The two dialogs the table opens at the end or in the middle of a round: the
// settlement (its values, the video button, the countdown and the three ways
// out) and the leave confirmation (confirm, cancel, close, open again).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/director.h"
#include "screens/dialogs/leave_dialog.h"
#include "screens/dialogs/settlement_dialog.h"
#include "screens/harness.h"
#include "screens/services/host_bridge.h"
#include "text/label.h"

namespace {

// Drives both dialogs through real taps over an empty scene and judges them by what stays behind:
// named nodes, the isOpen flags, the running scene, the host's records and a callback counter.
// Each test opens a dialog with Show, finds its layer as a child of the running scene, then taps a
// button or lets time pass. Layers have to be looked up again after every reopening, since a
// pointer from an earlier Show belongs to the closed dialog.
class TableDialogsTest : public screen_test::ScreenHarness {
protected:
    void SetUp() override {
        ScreenHarness::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before a scene is opened.
        if (IsSkipped() || HasFatalFailure()) return;
        open(eng::create<eng::Scene>());
        // Replaces the lobby with a bare scene that carries only a name; inLobby() recognises the
        // change of scene by that name.
        GameScene::links().lobby = [] {
            eng::Scene* s = eng::create<eng::Scene>();
            s->setName("lobby");
            return s;
        };
    }
    // Gives null when the layer is gone, which is how the tests see that a dialog has closed. bg()
    // and label() use the result unchecked, so they need an open settlement.
    eng::Node* onScene(const char* name) const {
        eng::Scene* s = eng::Director::instance().runningScene();
        return s ? s->childByName(name) : nullptr;
    }
    bool inLobby() const { return eng::Director::instance().runningScene()->name() == "lobby"; }
    // A settlement of spring 2, bomb 4, double 2, grab 2; the user landlord.
    void showSettlement(int centerChange) {
        // The multipliers 2, 4, 2 and 2 give the total of 32 that the first test expects. Only
        // centerChange varies between tests, as it decides the video button and its amount.
        DetialDialog::Show(500, 2, 4, 2, 2, 0, 1, 1, 1, -8000, -8000, centerChange, 2000, 20000, 3000,
                           [this](eng::Node*) { ++called; });
    }
    eng::Node* bg() const { return onScene("detaillayer")->childByName("detailbg"); }
    std::string label(const char* name) const { return dynamic_cast<eng::Label*>(bg()->childByName(name))->text(); }
    void tapButton(eng::Node* layer, const char* name) { tapAt(centreOf(layer->childByName(name))); }
    // A node's content rectangle on the screen.
    static eng::Rect worldBox(const eng::Node* n) {
        // Two opposite corners are enough for a node that is moved or scaled but not rotated; min
        // and abs keep the size positive if an axis is mirrored.
        const eng::Size s = n->contentSize();
        const eng::Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
        return eng::Rect({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)});
    }
    // Counts the callbacks of both dialogs. The framework builds a new fixture for each test, so
    // it starts at 0 every time.
    int called = 0;
};

TEST_F(TableDialogsTest, TheSettlementShowsTheRoundAndCountsDownToTheNextRound) {
    showSettlement(16000);
    ASSERT_NE(onScene("detaillayer"), nullptr);
    EXPECT_EQ(label("totalmul"), "32");
    EXPECT_EQ(label("basescore"), "500");
    EXPECT_EQ(label("springmul"), ":2");
    EXPECT_EQ(label("bombmul"), ":4");
    // The video button hangs on the layer itself and not on detailbg, so label() and bg() would
    // not find it.
    eng::Node* video = onScene("detaillayer")->childByName("DetialjlBtn");
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->isVisible());
    tapAt(centreOf(video));
    ASSERT_FALSE(host->videos().empty());
    EXPECT_EQ(host->videos().back().type, 6);
    EXPECT_EQ(host->videos().back().count, 16000);
    // A second Show while open only replaces the shared slot.
    showSettlement(1);
    // The two checks bracket the 20 second limit: nothing at 19.9, done by 20.1. Both Shows raise
    // the same counter, so a result of 1 also proves that only one callback ran.
    runFor(19.9);
    EXPECT_EQ(called, 0);
    EXPECT_NE(onScene("detaillayer"), nullptr);
    runFor(0.2);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(onScene("detaillayer"), nullptr);
    EXPECT_FALSE(DetialDialog::isOpen);
    // Long enough for another full countdown, so a timer that outlived the layer would raise the
    // count to 2.
    runFor(30);
    EXPECT_EQ(called, 1);
}

// The win-bonus video pays the win once, however often it is pressed: a
// double click, a third press while the video runs, presses in later frames.
TEST_F(TableDialogsTest, ThreePressesOnTheVideoButtonCreditTheWinOnce) {
    JniCallCplus::install();
    host->setAutoAnswer(true);
    // The credit is measured against the balance before the dialog, so the test does not depend on
    // the starting amount.
    const int start = coins();
    showSettlement(1000);
    eng::Node* video = onScene("detaillayer")->childByName("DetialjlBtn");
    ASSERT_NE(video, nullptr);
    // Read once while the button is showing, so that the later taps hit the same spot even when it
    // is hidden.
    const eng::Vec2 at = centreOf(video);
    tapAt(at);
    tapAt(at);
    // Joining waits for the host's answer but does not yet run a frame, so the next tap falls
    // between the answer and its handling on the main thread.
    host->joinAnswers();
    tapAt(at);
    host->joinAnswers();
    frames(1);   // the answer reaches the main thread
    tapAt(at);
    host->joinAnswers();
    frames(2);
    // Four taps, one request, one payment: paying per tap would give start + 4000 instead of start
    // + 1000.
    EXPECT_EQ(host->videos().size(), 1u);
    EXPECT_EQ(coins(), start + 1000);
    EXPECT_FALSE(video->isVisible()) << "the answer hides the button";
}

TEST_F(TableDialogsTest, NextRoundAtNineteenSecondsRunsTheCallbackOnce) {
    showSettlement(0);
    // A change of 0 counts as no win here: the button still exists but is hidden.
    EXPECT_FALSE(onScene("detaillayer")->childByName("DetialjlBtn")->isVisible()) << "no video after a loss";
    runFor(19);
    tapButton(onScene("detaillayer"), "nextbtn");
    EXPECT_EQ(called, 1);
    EXPECT_EQ(onScene("detaillayer"), nullptr);
    // Reaches 24 seconds in all, past the 20 second limit, so a countdown still running after the
    // tap would call a second time.
    runFor(5);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(host->adPoints().back(), 2);
}

TEST_F(TableDialogsTest, BackToTheLobbyNeverContinuesTheRound) {
    showSettlement(100);
    tapButton(onScene("detaillayer"), "backbtn");
    frames(1);
    EXPECT_TRUE(inLobby());
    EXPECT_EQ(called, 0);
    EXPECT_EQ(host->adPoints().back(), 2);
    // Passes the 20 second limit in the lobby; the callback must not run there, because it would
    // continue a round the user has left.
    runFor(25);
    EXPECT_EQ(called, 0);
}

TEST_F(TableDialogsTest, TheLeaveConfirmationConfirmsOnceAndCancelsOrClosesWithoutIt) {
    auto show = [&] { ExitDialog::Show(1010, [this](eng::Node*) { ++called; }); };
    show();
    eng::Node* layer = onScene("exitlayer");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(dynamic_cast<eng::Label*>(layer->childByName("exitbg")->childByName("exittext"))->text(),
              YInternationWords::chineseWord("exittip"));
    // Cancelling takes the layer off its name at once, so onScene() gives null without a frame in
    // between.
    tapButton(layer->childByName("exitbg"), "cancelbtn");
    EXPECT_EQ(onScene("exitlayer"), nullptr);
    EXPECT_FALSE(ExitDialog::isOpen);
    show();
    layer = onScene("exitlayer");
    ASSERT_NE(layer, nullptr);
    tapButton(layer->childByName("exitbg"), "closebtn");
    // Only the flag is checked, since it is what must be free for the next Show while the old
    // layer is still on its way out.
    EXPECT_FALSE(ExitDialog::isOpen);
    show();   // at once, while the old layer still shrinks
    ASSERT_NE(onScene("exitlayer"), nullptr);
    EXPECT_EQ(called, 0);
    // Looks the layer up afresh: the variable still points at the one that was closed. The count
    // of 0 just before shows that neither cancel nor close had called back.
    tapButton(onScene("exitlayer")->childByName("exitbg"), "confirmbtn");
    frames(1);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(inLobby());
}

// The leave confirmation's texts say what leaving costs, and they fit in the
// dialog on a 960 x 640 screen and on other window shapes.
TEST_F(TableDialogsTest, TheLeaveTextsNameTheirCostAndFitTheirDialog) {
    EXPECT_NE(YInternationWords::chineseWord("exittip").find("三倍"), std::string::npos) << "the room's penalty";
    EXPECT_NE(YInternationWords::chineseWord("exittip1").find("不会再扣除金币"), std::string::npos)
        << "a level charges nothing more";
    // The width to height ratios are 1.5, about 2.13 and 1, so the dialog is tried on a wide and
    // on a square window as well.
    struct Shape {
        int w, h;
    } shapes[] = {{960, 640}, {1280, 600}, {800, 800}};
    for (const Shape& shape : shapes) {
        for (int mode : {1010, 4010}) {
            SCOPED_TRACE(testing::Message() << mode << " at " << shape.w << "x" << shape.h);
            ASSERT_TRUE(drawInto(shape.w, shape.h));
            // Every mode gets a new scene after the drawing size is set, so nothing laid out for
            // the previous shape is measured.
            open(eng::create<eng::Scene>());
            // No callback is needed, because this test never confirms.
            ExitDialog::Show(mode, nullptr);
            eng::Node* bgNode = onScene("exitlayer")->childByName("exitbg");
            eng::Node* text = bgNode->childByName("exittext");
            const eng::Rect box = worldBox(bgNode), words = worldBox(text);
            // The text must keep more than 20 units clear of the box on either side.
            EXPECT_GT(words.origin.x, box.origin.x + 20);
            EXPECT_LT(words.origin.x + words.size.width, box.origin.x + box.size.width - 20);
            // Above the buttons, below the title.
            eng::Node* confirm = bgNode->childByName("confirmbtn");
            EXPECT_GT(words.origin.y, worldBox(confirm).origin.y + worldBox(confirm).size.height);
            // The top 15 percent is kept for the title: in a box 400 high the text has to end
            // below 340.
            EXPECT_LT(words.origin.y + words.size.height, box.origin.y + box.size.height * 0.85f);
            const eng::Size screen = eng::Director::instance().visibleSize();
            EXPECT_GE(box.origin.x, 0);
            EXPECT_LE(box.origin.x + box.size.width, screen.width);
            saveShot(std::string("leave-") + std::to_string(mode) + "-" + std::to_string(shape.w) + "x" +
                     std::to_string(shape.h));
            // Closes the dialog so that the next mode starts from a closed one.
            ExitDialog::Close();
        }
        // A losing settlement is drawn for its picture only; no expectation follows it.
        showSettlement(-8800);
        saveShot("settlement-" + std::to_string(shape.w) + "x" + std::to_string(shape.h));
    }
}

}  // namespace
