// The counter strip, the counter's offer and the reading chooser drawn
// offscreen in the design window and in a taller and a wider one, checked by
// pixel probes: each stands where its layout puts it, inside the window.
// DDZ_KEEP_SHOTS=1 keeps the pictures under build/test-shots/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/director.h"
#include "render/targets.h"
#include "screens/dialogs/card_type_sel.h"
#include "screens/harness.h"
#include "widgets/scroll_view.h"

namespace {

using screen_test::TableHarness;

struct Window {
    int width, height;
};

bool isFelt(eng::Color4 c) { return c.g > c.r + 20 && c.g > c.b && c.r < 120; }
bool isPaper(eng::Color4 c) { return c.r > 200 && c.g > 190 && c.b > 150; }

class WildCounterShotsTest : public TableHarness, public ::testing::WithParamInterface<Window> {
protected:
    void SetUp() override {
        TableHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        shot = std::make_unique<eng::OffscreenTarget>(GetParam().width, GetParam().height);
        ASSERT_TRUE(shot->ok());
        shot->attach();
        CardTypeSel::registerWithTable();
    }
    void TearDown() override {
        shot.reset();
        TableHarness::TearDown();
    }
    eng::Color4 at(eng::Vec2 p) const { return shot->pixelAtDesign(p); }
    void keep(const char* what) {
        if (!std::getenv("DDZ_KEEP_SHOTS")) return;
        const std::string path = std::string(DDZ_SHOT_DIR) + "/wild-counter-" + what + "-" +
                                 std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png";
        shot->savePng(path);
    }
    eng::Node* onScene(const char* name) const {
        eng::Scene* s = eng::Director::instance().runningScene();
        return s ? s->childByName(name) : nullptr;
    }
    std::unique_ptr<eng::OffscreenTarget> shot;
};

TEST_P(WildCounterShotsTest, TheStripTheOfferAndTheChooserStandInsideTheWindow) {
    openDealt(1010);
    runFor(1);
    const eng::Size W = table->visibleSize();
    // The offer, over the table.
    ASSERT_TRUE(tap("notecardbtn"));
    frames(1);
    keep("offer");
    eng::Node* offer = onScene("notecardlayer");
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(isPaper(at({W.width / 2, W.height / 2 + 120}))) << "the offer's panel at the centre";
    for (const char* name : {"buybtn", "cancelbtn", "notecardtext1", "notecardtext2"}) {
        eng::Node* n = offer->childByName("notecardbg")->childByName(name);
        ASSERT_NE(n, nullptr) << name;
        const eng::Vec2 c = centreOf(n);
        EXPECT_TRUE(c.x > 0 && c.x < W.width && c.y > 0 && c.y < W.height) << name;
    }
    tapAt(centreOf(offer->childByName("notecardbg")->childByName("buybtn")));
    frames(1);
    keep("strip");
    // The strip along the bottom edge, purple where the felt was.
    eng::Node* strip = node("notecardbg");
    ASSERT_NE(strip, nullptr);
    EXPECT_FLOAT_EQ(strip->positionX(), W.width / 2);
    EXPECT_FALSE(isFelt(at({W.width / 2 - 200, 30})));
    EXPECT_FALSE(isFelt(at({W.width / 2 + 200, 30})));
    // The counter button on the right edge, wholly inside.
    eng::Node* button = node("notecardbtn");
    ASSERT_NE(button, nullptr);
    const eng::Vec2 b = centreOf(button);
    EXPECT_LT(b.x + 84 * 0.8f / 2, W.width + 0.5f);
    const eng::Color4 purple = at(b);
    EXPECT_TRUE(purple.b > purple.g && purple.r > purple.g) << int(purple.r) << "," << int(purple.g) << ","
                                                             << int(purple.b);

    // The chooser, over the table and the strip.
    const int types[3] = {CT_SingleS, CT_DoubleS, CT_Three2};
    CCard rows[3][20] = {};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 10; ++c) rows[r][c] = {static_cast<signed char>(c % 4), static_cast<signed char>(3 + c)};
    rows[0][4] = {5, 7};
    GameScene::links().readingChooser(3, types, rows, [](int) {});
    frames(1);
    keep("chooser");
    eng::Node* chooser = onScene("cardtypesellayer");
    ASSERT_NE(chooser, nullptr);
    eng::Node* bg = chooser->childByName("cardtypeselbg");
    const eng::Vec2 topLeft = bg->convertToWorldSpace({0, bg->contentSize().height});
    const eng::Vec2 bottomRight = bg->convertToWorldSpace({bg->contentSize().width, 0});
    EXPECT_GE(topLeft.x, 0);
    EXPECT_LE(bottomRight.x, W.width);
    EXPECT_GE(bottomRight.y, 0);
    EXPECT_LE(topLeft.y, W.height);
    // The first row's first card shows its face inside the list.
    eng::Node* row = bg->childByName("readinglist")->childByName("row0")->childByName("rowview");
    auto* view = dynamic_cast<eng::ScrollView*>(row);
    ASSERT_NE(view, nullptr);
    // Left of the card's middle pip: the face's paper.
    const eng::Vec2 card = centreOf(dynamic_cast<CardSprite*>(view->children().front())->picture());
    EXPECT_TRUE(isPaper(at({card.x - 16, card.y}))) << "a card face in the first row";
}

INSTANTIATE_TEST_SUITE_P(Windows, WildCounterShotsTest,
                         ::testing::Values(Window{960, 640}, Window{960, 720}, Window{1280, 640}),
                         [](const ::testing::TestParamInfo<Window>& i) {
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
