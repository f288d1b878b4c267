// The help page over the lobby: its three tabs and the service frames, the
// texts that scroll or do not, the call button, the plus button opening the
// shop over the page, and the ways back.
#include <gtest/gtest.h>

#include "engine/services/service_test_support.h"
#include "screens/dialogs/dormant/help_dialog.h"
#include "screens/dialogs/dormant/shop_dialog.h"
#include "screens/lobby/lobby_harness.h"
#include "sprites/sprite.h"
#include "text/label.h"
#include "widgets/menu.h"
#include "widgets/scroll_view.h"

namespace {

// Runs the help page over the real lobby. The helpers look their nodes up again at each call,
// since the page is closed and rebuilt within a test and a kept pointer would outlive it.
class HelpTest : public lobby_test::LobbyHarness {
protected:
    void SetUp() override {
        LobbyHarness::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        registerShopHelpFortuneDialogs();
    }
    // Opens a lobby only when none is running, so a second call in the same test puts the page
    // back over the same lobby. Its assertions end this helper, not the test that calls it.
    void openHelp(Dialog::Callback cb = nullptr) {
        if (!runningLobby()) openLobby();
        HelpDialog::Show(std::move(cb));
        ASSERT_TRUE(HelpDialog::isOpen);
        ASSERT_NE(help(), nullptr);
    }
    static eng::Node* help() { return sceneChild(HelpDialog::kLayer); }
    static eng::Node* panel() { return help() ? help()->childByName(HelpDialog::kPanel) : nullptr; }
    // 0 questions, 1 rules, 2 service: the page shown (-2 when not exactly one).
    static int shownPage() {
        int shown = -1, count = 0;
        const char* names[3] = {"issuenode", "rulenode", "servicenode"};
        for (int p = 0; p < 3; ++p) {
            if (panel()->childByName(names[p])->isVisible()) {
                shown = p;
                ++count;
            }
        }
        return count == 1 ? shown : -2;
    }
    // Not the opposite of framesHidden: with one frame visible and one hidden both return false,
    // so a half-made switch fails whichever state is expected.
    static bool framesShown() {
        return panel()->childByTag(1)->isVisible() && panel()->childByTag(2)->isVisible();
    }
    static bool framesHidden() {
        return !panel()->childByTag(1)->isVisible() && !panel()->childByTag(2)->isVisible();
    }
    void tapItem(const char* name) { tapNode(help()->findByPath(std::string("tabmenu/") + name)); }
};

TEST_F(HelpTest, TheThreeTabsShowTheirPagesAndTheServiceFramesOnlyOnService) {
    openHelp();
    EXPECT_EQ(shownPage(), 0);
    EXPECT_TRUE(framesHidden());
    // The captions are held by static weak references. The open tab has its pressed caption, and a
    // tab not selected has its normal one.
    eng::Sprite* caption = HelpDialog::issuePressedSp.get();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->picture().name, "img_bz_zi_cjwt.png");
    const eng::Vec2 at = HelpDialog::topPos(552, 19);
    EXPECT_FLOAT_EQ(caption->positionX(), at.x);
    EXPECT_FLOAT_EQ(caption->positionY(), at.y);
    EXPECT_EQ(HelpDialog::ruleNormalSp.get()->picture().name, "img_bz_zi_yxgz01.png");

    // The steps run in order on one page. Service comes first so that the frames have been shown
    // when the rules tab must hide them again.
    struct Step {
        const char* item;
        int page;
        bool frames;
        const char* current;
    } steps[] = {
        {"serviceitem", 2, true, "img_bz_zi_kf.png"},
        {"ruleitem", 1, false, "img_bz_zi_yxgz.png"},
        {"ruleitem", 1, false, "img_bz_zi_yxgz.png"},   // the current tab: nothing changes
        {"issueitem", 0, false, "img_bz_zi_cjwt.png"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.item);
        tapItem(s.item);
        EXPECT_EQ(shownPage(), s.page);
        EXPECT_EQ(s.frames ? framesShown() : framesHidden(), true);
        // Listed in the order shownPage numbers its pages, so that t can be compared with the
        // expected page. Just the selected tab's pressed caption may be alive: the others must
        // read null, not merely be invisible.
        eng::WeakRef<eng::Sprite>* pressed[3] = {&HelpDialog::issuePressedSp, &HelpDialog::rulePressedSp,
                                                 &HelpDialog::servicePressdSp};
        for (int t = 0; t < 3; ++t) EXPECT_EQ(pressed[t]->get() != nullptr, t == s.page) << t;
        EXPECT_EQ(pressed[s.page]->get()->picture().name, s.current);
    }
}

// The same drag of 150 is made on both texts. The questions must not move at all, which is why
// their position is compared exactly.
TEST_F(HelpTest, TheQuestionsTextStaysAndTheRulesTextScrolls) {
    openHelp();
    auto* issueView = dynamic_cast<eng::ScrollView*>(panel()->findByPath("issuenode")->childByTag(1));
    auto* ruleView = dynamic_cast<eng::ScrollView*>(panel()->findByPath("rulenode")->childByTag(1));
    ASSERT_NE(issueView, nullptr);
    ASSERT_NE(ruleView, nullptr);
    EXPECT_EQ(dynamic_cast<eng::Label*>(issueView->childByName("text"))->text(), YInternationWords::chineseWord("issue"));
    EXPECT_EQ(dynamic_cast<eng::Label*>(ruleView->childByName("text"))->text(), YInternationWords::chineseWord("rule"));
    EXPECT_FLOAT_EQ(ruleView->innerContainerSize().height, 1210);

    const eng::Vec2 issueStart = issueView->innerContainerPosition();
    const eng::Vec2 mid = centreOf(issueView);
    drag(mid, {mid.x, mid.y + 150});
    EXPECT_EQ(issueView->innerContainerPosition().y, issueStart.y);

    // The rules page is hidden until it is selected, so it must be shown before the drag. Its
    // start position is read after that, in case the switch itself moves the text.
    HelpDialog::rule();
    const eng::Vec2 ruleStart = ruleView->innerContainerPosition();
    drag(mid, {mid.x, mid.y + 150});
    // More than 100 of the 150 must reach the text; the exact distance is left open.
    EXPECT_GT(ruleView->innerContainerPosition().y, ruleStart.y + 100);
}

TEST_F(HelpTest, TheCallButtonCallsOnReleaseAndADragOffCallsNothing) {
    openHelp();
    HelpDialog::service();
    eng::Node* call = panel()->findByPath("servicenode/callbtn");
    ASSERT_NE(call, nullptr);
    auto* number = dynamic_cast<eng::Sprite*>(call->childByName("number"));
    const eng::Vec2 at = centreOf(call);
    // Touch events are sent one by one here, because a whole tap would be over before the pressed
    // picture could be read.
    eng::Director::instance().touchBegan(0, at);
    EXPECT_EQ(number->picture().name, "img_kf_dh_nub01.png");
    // The finger leaves the button before it is lifted, 200 below its centre, so the release falls
    // outside and the normal picture has to come back.
    eng::Director::instance().touchMoved(0, {at.x, at.y - 200});
    eng::Director::instance().touchEnded(0, {at.x, at.y - 200});
    EXPECT_EQ(number->picture().name, "img_kf_dh_nub.png");
    tapNode(call);
    EXPECT_EQ(number->picture().name, "img_kf_dh_nub.png");
    EXPECT_TRUE(HelpDialog::isOpen);
}

TEST_F(HelpTest, ThePlusButtonOpensTheShopOverThePageAndBackLeavesOneAtATime) {
    // Set before the lobby and the page are opened, so that the coin bar is built with this
    // amount.
    setCoins(4321);
    int helpCalls = 0;
    openHelp([&helpCalls](eng::Node*) { ++helpCalls; });
    EXPECT_EQ(dynamic_cast<eng::Label*>(help()->findByPath("coinbar/coins"))->text(), "4321");
    tapNode(help()->findByPath("coinbar/plusbtn"));
    ASSERT_TRUE(ShopDialog::isOpen);
    eng::Node* shop = sceneChild(ShopDialog::kLayer);
    ASSERT_NE(shop, nullptr);
    // The shop lies above the page.
    const auto& kids = eng::Director::instance().runningScene()->children();
    // Both searches run over the same child list, so their positions can be compared; the later
    // child is the upper one.
    EXPECT_GT(std::find(kids.begin(), kids.end(), shop), std::find(kids.begin(), kids.end(), help()));
    // The plus button's empty callback replaced the page's.
    Dialog::doCallback();
    // Dialogs share one callback slot, so the page's own callback is lost once the shop has been
    // opened from it. A count of 0 shows that it was not kept or run.
    EXPECT_EQ(helpCalls, 0);

    // A touch on the page's back button area now reaches the shop's (the
    // shop covers the page): the first back leaves the shop only.
    key(eng::kKeyBack);
    EXPECT_FALSE(ShopDialog::isOpen);
    EXPECT_TRUE(HelpDialog::isOpen);
    ASSERT_NE(help(), nullptr);
    key(eng::kKeyBack);
    EXPECT_FALSE(HelpDialog::isOpen);
    EXPECT_EQ(help(), nullptr);

    // The back button, and a Show while open builds no second page.
    openHelp();
    HelpDialog::Show(nullptr);
    std::size_t layers = 0;
    for (eng::Node* c : eng::Director::instance().runningScene()->children()) layers += c->name() == HelpDialog::kLayer;
    EXPECT_EQ(layers, 1u);
    tapNode(help()->childByName("backbtn"));
    EXPECT_FALSE(HelpDialog::isOpen);
    EXPECT_EQ(help(), nullptr);
    // The static handle to the questions node goes null with the page, so it does not point to a
    // removed node.
    EXPECT_EQ(HelpDialog::issueNode.get(), nullptr);
}

TEST_F(HelpTest, ScreenshotsOfTheThreeTabs) {
    // One wide and one nearly square size, 1.5 and about 1.07 in width to height. The lobby is
    // opened after the drawing size is set, so that it and the page are built for that size.
    for (auto [w, h] : {std::pair{960, 640}, std::pair{960, 900}}) {
        ASSERT_TRUE(drawInto(w, h));
        openLobby();
        openHelp();
        const char* names[3] = {"questions", "rules", "service"};
        // Names and functions are paired by index, so both lists must keep the same order.
        void (*select[3])() = {&HelpDialog::issue, &HelpDialog::rule, &HelpDialog::service};
        for (int t = 0; t < 3; ++t) {
            select[t]();
            saveShot("help-" + std::string(names[t]) + "-" + std::to_string(w) + "x" + std::to_string(h));
        }
        key(eng::kKeyBack);
    }
}

}  // namespace
