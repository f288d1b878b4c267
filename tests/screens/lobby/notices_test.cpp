// The lobby's small notices: the coins video, the room-limit notice and the
// three text pages, opened from their lobby buttons.
#include <gtest/gtest.h>

#include "lobby_harness.h"
#include "screens/services/host_bridge.h"
#include "widgets/scroll_view.h"

namespace {

using lobby_test::LobbyHarness;

// Fixture for the notices. It adds only a counter of layers to the lobby harness, because these
// tests must tell a dialog opened once from one opened twice.
class NoticesTest : public LobbyHarness {
protected:
    // Counts the running scene's direct children with this name, each match adding 1. A lookup by
    // name would return one node and hide a second copy, so the checks against double opening use
    // this count. A scene must be running.
    std::size_t layersNamed(const std::string& name) const {
        std::size_t n = 0;
        for (eng::Node* c : eng::Director::instance().runningScene()->children()) n += c->name() == name;
        return n;
    }
};

TEST_F(NoticesTest, TheCoinsVideoAsksOnceUntilItsAnswerAndEachAnswerPaysItsCoins) {
    setCoins(1000);
    openLobby();
    ASSERT_TRUE(tap("topnode/coinshake/addcoins"));
    ASSERT_TRUE(WatchADGoldDialog::isOpen);
    eng::Node* layer = sceneChild("watchadgoldlayer");
    ASSERT_NE(layer, nullptr);
    eng::Node* video = layer->findByPath("WatchADimgBg/WatchADBtn");
    ASSERT_NE(video, nullptr);
    // A double click asks for one video.
    tapNode(video);
    tapNode(video);
    ASSERT_EQ(host->videos().size(), 1u);
    // Plays the host's answer to the video. It pays the coins, 1000 + 100000 = 101000, and lets
    // the button ask again.
    JniCallCplus::getInstance()->getRewardsType(RT_Coins, 100000);
    EXPECT_EQ(coins(), 101000);
    // After its answer the button asks again.
    tapNode(video);
    ASSERT_EQ(host->videos().size(), 2u);
    // Both requests, the one before the first answer and the one after it, must ask for the same
    // reward type and amount.
    for (const auto& v : host->videos()) {
        EXPECT_EQ(v.type, RT_Coins);
        EXPECT_EQ(v.count, WatchADGoldDialog::kVideoCoins);
    }
    JniCallCplus::getInstance()->getRewardsType(RT_Coins, 100000);
    EXPECT_EQ(coins(), 201000);
    EXPECT_EQ(coinLabel(), "201000");
    EXPECT_TRUE(WatchADGoldDialog::isOpen) << "the dialog stays open";

    // The add-coins button again changes nothing while it is open.
    WatchADGoldDialog::Show();
    EXPECT_EQ(layersNamed("watchadgoldlayer"), 1u);

    ASSERT_TRUE(layer->findByPath("WatchADimgBg/closebtn"));
    tapNode(layer->findByPath("WatchADimgBg/closebtn"));
    EXPECT_FALSE(WatchADGoldDialog::isOpen);
    // The open flag drops with the tap, but the ad point follows later: none after 0.15 s, exactly
    // one by 0.25 s. Comparing the whole vector also catches a second point.
    runFor(0.15);
    EXPECT_TRUE(host->adPoints().empty());
    runFor(0.1);
    EXPECT_EQ(host->adPoints(), std::vector<int>{AP_LobbyDialogClosed});
    EXPECT_EQ(layersNamed("watchadgoldlayer"), 0u);
}

TEST_F(NoticesTest, TheRoomLimitNoticeClosesOnlyOnItsOkButton) {
    // 90000 coins are too many for room 1, so its button brings the notice. The 5000 set at the
    // end are admitted and open the table.
    setCoins(90000);
    openLobby();
    ASSERT_TRUE(tap("middlenode/entries/normalroom"));
    eng::Node* room1 = lobby->happyPanel()->childByTag(1);
    tapNode(room1);
    ASSERT_TRUE(RoomLimitDialog::isOpen);
    tapNode(room1);   // under the notice: swallowed
    EXPECT_EQ(layersNamed("exitlayer"), 1u);
    RoomLimitDialog::Show();
    EXPECT_EQ(layersNamed("exitlayer"), 1u);

    eng::Node* bg = sceneChild("exitlayer")->childByName("exitbg");
    ASSERT_NE(bg, nullptr);
    EXPECT_FLOAT_EQ(bg->scale(), 0.64f);
    eng::Node* ok = bg->childByName("okbtn");
    ASSERT_NE(ok, nullptr);
    auto* caption = dynamic_cast<eng::Sprite*>(ok->childByName("caption"));
    ASSERT_NE(caption, nullptr);
    // The touch is driven by hand because tapNode would press and release in one place. Pressing
    // swaps the caption to its pressed picture; sliding 300 right and 200 up before lifting must
    // restore it and leave the notice open.
    const eng::Vec2 c = centreOf(ok);
    eng::Director::instance().touchBegan(0, c);
    EXPECT_EQ(caption->pictureName(), "img_ddz_zi_qd01.png");
    eng::Director::instance().touchMoved(0, {c.x + 300, c.y + 200});
    eng::Director::instance().touchEnded(0, {c.x + 300, c.y + 200});
    EXPECT_EQ(caption->pictureName(), "img_ddz_zi_qd.png");
    EXPECT_TRUE(RoomLimitDialog::isOpen);

    tapNode(ok);
    EXPECT_FALSE(RoomLimitDialog::isOpen);
    // The flag clears at the tap, while the layer is counted as gone only after a frame has run.
    frames(1);
    EXPECT_EQ(layersNamed("exitlayer"), 0u);
    EXPECT_TRUE(host->adPoints().empty());
    // The lobby takes touches again at once.
    setCoins(5000);
    tapNode(lobby->happyPanel()->childByTag(1));
    frames(1);
    ASSERT_NE(runningTable(), nullptr);
}

TEST_F(NoticesTest, TextPagesShowTheirTextsAndCloseWithAnAdPoint) {
    // Each page shows its own text: the notice page the notice, the
    // healthy-play page the healthy-play advice (whatever key each reads).
    struct Page {
        const char* button;
        const char* layer;
        // Key of the expected words. The two lower pages use each other's name as key, so the
        // opening below is what ties a page to its real content.
        const char* key;
        bool scrolls;
        float inner;
        // A pointer, not a copied value, since the flag is read again after the page opens and
        // after it closes.
        bool* flag;
        const char* opening;
    } pages[] = {
        {"middlenode/entries/rule", "rulelayer", "rule", true, 890, &RuleDialog::isOpen, "【基本规则】"},
        {"topnode/forbitnotice", "forbitnoticelayer", "GreenState", false, 510, &ForbitNoticeDialog::isOpen, "公告"},
        {"topnode/greenstate", "greenstatelayer", "ForbitNotice", false, 510, &GreenStateDialog::isOpen,
         "健康游戏忠告"},
    };
    // One lobby serves all three pages, so each page has to be fully gone before the next button
    // can be reached.
    openLobby();
    int adPoints = 0;
    for (const Page& p : pages) {
        SCOPED_TRACE(p.layer);
        ASSERT_TRUE(tap(p.button));
        ASSERT_TRUE(*p.flag);
        // The tap itself still reports success when the page swallows it; the layer count on the
        // next line shows that nothing more opened.
        EXPECT_TRUE(tap(p.button));   // under the page: swallowed
        EXPECT_EQ(layersNamed(p.layer), 1u);
        eng::Node* layer = sceneChild(p.layer);
        ASSERT_EQ(layer->childCount(), 1u);
        eng::Node* bg = layer->children().front();
        auto* area = dynamic_cast<eng::ScrollView*>(bg->childByName("textarea"));
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->innerContainerSize().height, p.inner);
        // The rules text is a child of the scroll area and moves with it. The two short pages keep
        // their text on the picture, beside the area.
        eng::Node* text = p.scrolls ? area->childByName("text") : bg->childByName("text");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(dynamic_cast<eng::Label*>(text)->text(), YInternationWords::chineseWord(p.key));
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the text begins with the opening.
        EXPECT_EQ(dynamic_cast<eng::Label*>(text)->text().rfind(p.opening, 0), 0u) << "the page's own text";
        saveShot(p.layer);

        tapNode(bg->childByName("closebtn"));
        EXPECT_FALSE(*p.flag);
        runFor(0.25);
        ++adPoints;
        // The host's list keeps growing over the loop, so the expected size is 1, then 2, then 3.
        EXPECT_EQ(host->adPoints().size(), static_cast<std::size_t>(adPoints));
        EXPECT_EQ(layersNamed(p.layer), 0u);
    }
}

TEST_F(NoticesTest, TheRulesTextScrollsAndBouncesBack) {
    openLobby();
    RuleDialog::Show();
    eng::Node* bg = sceneChild("rulelayer")->children().front();
    auto* area = dynamic_cast<eng::ScrollView*>(bg->childByName("textarea"));
    ASSERT_NE(area, nullptr);
    const eng::Vec2 start = area->innerContainerPosition();
    const eng::Vec2 c = centreOf(area);
    drag(c, {c.x, c.y + 200}, 10);
    EXPECT_GT(area->innerContainerPosition().y, start.y) << "dragged up, the text moves up";
    // Pulling 600 down after 200 up carries the text beyond its starting place; the half second
    // lets it spring back there.
    drag(c, {c.x, c.y - 600}, 10);
    runFor(0.5);
    EXPECT_FLOAT_EQ(area->innerContainerPosition().y, start.y) << "pulled past its top, it springs back";
}

}  // namespace
