// The four reward dialogs drawn over the lobby, at 960 x 640 and in a wide and
// a tall window: every text and button inside its picture and on screen, no
// text over another, the wheel's pointer on the wheel's hub, and pixel probes
// that the pictures are drawn where the layout put them. Each picture is kept
// under build/test-shots/ to be looked at.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "lobby_harness.h"
#include "render/targets.h"
#include "screens/dialogs/lobby/reward_dialogs.h"
#include "session/single_game.h"
#include "widgets/scroll_view.h"

namespace {

using lobby_test::LobbyHarness;

// An axis-aligned rectangle in world coordinates: left, bottom, right, top, with y growing
// upwards.
struct Box {
    float l, b, r, t;
    // The slack forgives rounding in the layout: a left edge at -0.3 still counts as inside a
    // screen starting at 0, one at -0.6 does not.
    bool inside(const Box& o, float slack = 0.5f) const {
        return l >= o.l - slack && b >= o.b - slack && r <= o.r + slack && t <= o.t + slack;
    }
    // The comparisons are strict, so boxes that merely touch, such as 0..10 beside 10..20, do not
    // overlap.
    bool overlaps(const Box& o) const { return l < o.r && o.l < r && b < o.t && o.b < t; }
    eng::Vec2 centre() const { return {(l + r) / 2, (b + t) / 2}; }
};
// Lets a failed expectation print the boxes it compared.
std::ostream& operator<<(std::ostream& os, const Box& x) {
    return os << "[" << x.l << "," << x.b << " .. " << x.r << "," << x.t << "]";
}

// Converts two opposite corners and sorts them, so a mirrored node still gives l <= r and b <= t.
// The edges are exact only for a node that is not rotated; the centre holds at any angle, being
// the midpoint of a diagonal.
Box worldBox(const eng::Node* n) {
    const eng::Size s = n->contentSize();
    const eng::Vec2 a = n->convertToWorldSpace({0, 0}), c = n->convertToWorldSpace({s.width, s.height});
    return {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

struct Shape {
    int w, h;
};
// The design shape, a wider one and a taller one. Every test rebuilds the lobby for each.
const Shape kShapes[] = {{960, 640}, {1200, 640}, {960, 840}};

class RewardShotTest : public LobbyHarness {
protected:
    // An ASSERT that fails in the base SetUp only returns from that function, hence the check
    // before going on. The dialogs are registered last because the base SetUp empties the lobby's
    // dialog slots.
    void SetUp() override {
        LobbyHarness::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        registerRewardDialogs();
    }
    // The director lets go of its backend before the target is destroyed, so nothing can draw into
    // a freed target while the base tears down.
    void TearDown() override {
        eng::Director::instance().setRenderBackend(nullptr);
        target.reset();
        LobbyHarness::TearDown();
    }
    // A lobby in a window of `shape`, today's reward taken unless `signIn`.
    void lobbyIn(Shape shape) {
        // The new target is attached before the lobby is opened, so that the lobby is laid out for
        // this shape and not the previous one.
        target = std::make_unique<eng::OffscreenTarget>(shape.w, shape.h);
        ASSERT_TRUE(target->ok());
        target->attach();
        openLobby();
    }
    // Runs a frame so that the target holds the current state; the pixel probes read that picture
    // and must come after this call. Without DDZ_SHOT_DIR the frame is still drawn and only the
    // PNG is left out. A saved name looks like reward-signin-1200x640.png.
    void draw(const std::string& name, Shape shape) {
        frames(1);
#ifdef DDZ_SHOT_DIR
        ::mkdir(DDZ_SHOT_DIR, 0755);
        target->savePng(std::string(DDZ_SHOT_DIR) + "/reward-" + name + "-" + std::to_string(shape.w) + "x" +
                        std::to_string(shape.h) + ".png");
#endif
    }
    // Taken from the director's visible size, not the window's pixels, so it is in the same units
    // as the node boxes.
    Box screenBox() const {
        const eng::Size v = eng::Director::instance().visibleSize();
        return {0, 0, v.width, v.height};
    }
    // Every label under `root`, and none over another (siblings' children alike).
    void labelsApart(eng::Node* root, std::vector<std::pair<Box, std::string>>& out) {
        // Collects labels depth first and compares nothing itself. A hidden node is skipped with
        // everything below it, and empty labels are left out since they show no text.
        for (eng::Node* c : root->children()) {
            if (!c->isVisible()) continue;
            if (auto* l = dynamic_cast<eng::Label*>(c); l && !l->text().empty()) out.push_back({worldBox(l), l->text()});
            labelsApart(c, out);
        }
    }
    void expectNoTextOverText(eng::Node* root) {
        std::vector<std::pair<Box, std::string>> labels;
        labelsApart(root, labels);
        // Starting j at i + 1 compares each pair once and no label with itself.
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].first.overlaps(labels[j].first))
                    << labels[i].second << " " << labels[i].first << " / " << labels[j].second << " "
                    << labels[j].first;
    }
    // The lobby under the dialog's dark layer, not a picture of the dialog.
    bool dimLobby(eng::Vec2 p) const {
        // Judges by the brightest channel: (140, 90, 60) counts as dimmed, (200, 40, 40) does not.
        const eng::Color4 c = target->pixelAtDesign(p);
        return std::max({c.r, c.g, c.b}) < 150;
    }
    // A point of a button's face: an eighth in from its left, at mid height
    // (clear of its caption's outline).
    static eng::Vec2 face(const Box& b) { return {b.l + (b.r - b.l) * 0.12f, (b.b + b.t) / 2}; }
    // Replaced for each shape; it must outlive the drawing and the pixel probes made on it.
    std::unique_ptr<eng::OffscreenTarget> target;
};

TEST_F(RewardShotTest, SignInCellsTextsAndButtonsStandInsideThePicture) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        // An assignment inside the check: it sets the sign-in day count to 7 on every pass. The
        // reward is left unclaimed, which is what makes the dialog pop up.
        ASSERT_EQ(ddzProject::Session()->m_DenRuDays = 7, 7);
        lobbyIn(shape);
        // The pop-up comes half a second after entry, so 0.6 s brings it without a tap.
        runFor(0.6);
        ASSERT_TRUE(LoginDialog::isOpen);
        eng::Node* bg = sceneChild("loginlayer")->childByName("loginbg");
        const Box bgBox = worldBox(bg);
        EXPECT_TRUE(bgBox.inside(screenBox())) << bgBox;
        for (int i = 1; i <= 7; ++i) {
            SCOPED_TRACE(i);
            eng::Node* cell = bg->childByName("mrdlsbg" + std::to_string(i));
            const Box cb = worldBox(cell);
            EXPECT_TRUE(cb.inside(bgBox)) << cb;
            for (const char* part : {"coinword", "amount", "daypic", "daycaption"})
                EXPECT_TRUE(worldBox(cell->childByName(part)).inside(cb)) << part << worldBox(cell->childByName(part));
            // Only later cells are compared, which covers all 21 pairs of the seven.
            for (int j = i + 1; j <= 7; ++j)
                EXPECT_FALSE(cb.overlaps(worldBox(bg->childByName("mrdlsbg" + std::to_string(j))))) << j;
        }
        // The buttons are held to the screen, not to the picture, so they may stand across its
        // edge.
        for (const char* b : {"zclqBtn", "mrdlBtn", "closebtn"})
            EXPECT_TRUE(worldBox(bg->childByName(b)).inside(screenBox())) << b;
        expectNoTextOverText(bg);
        draw("signin", shape);
        // The cells' paper is drawn, not the dimmed lobby.
        EXPECT_FALSE(dimLobby(worldBox(bg->childByName("mrdlsbg2")).centre()));
        EXPECT_FALSE(dimLobby(face(worldBox(bg->childByName("zclqBtn")))));
        // Taken down directly, without the close button. The open flag clears with the layer, so
        // the next shape's lobby can pop the dialog up again.
        sceneChild("loginlayer")->removeFromParent();
        frames(1);
    }
}

TEST_F(RewardShotTest, MissionRowsKeepTheirTextsLeftOfTheirButtons) {
    // Claims today's sign-in first, so that its pop-up cannot come up over the lobby in this test.
    ASSERT_EQ(ddzProject::manager_GetddzLianXuUsed(1), 0);
    SingleGame* g = ddzProject::Session();
    // The counts are set on the session before the page is opened, so that the rows are built from
    // them.
    g->m_AllPlayCount = 523;
    g->m_AllWinCount = 123;
    g->m_PlayCount = 15;
    g->m_WinCount = 45;
    for (int id : {755, 756, 757, 758}) ASSERT_EQ(ddzProject::GetRenWuUsed(id), 0);
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        lobbyIn(shape);
        ASSERT_TRUE(tap("middlenode/entries/task"));
        // The page covers the lobby in every shape.
        EXPECT_TRUE(screenBox().inside(worldBox(sceneChild("missonlayer")->childByName("pagebg"))));
        auto* list = dynamic_cast<eng::ScrollView*>(MissionDialog::list());
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->childCount(), 4u);
        for (eng::Node* row : list->children()) {
            SCOPED_TRACE(row->tag());
            const Box claim = worldBox(row->childByName("claimbtn"));
            const Box video = worldBox(row->childByName("videobtn"));
            const Box rowBox = worldBox(row);
            EXPECT_TRUE(claim.inside(rowBox));
            EXPECT_TRUE(video.inside(rowBox));
            EXPECT_FALSE(worldBox(row->childByName("panel")).overlaps(claim));
            for (const char* text : {"panel/name", "panel/progress", "explain"}) {
                const Box t = worldBox(row->findByPath(text));
                // Stricter than not overlapping: the text must end left of the claim button's left
                // edge even where the two stand at different heights.
                EXPECT_LT(t.r, claim.l) << text << t << " claim " << claim;
                EXPECT_TRUE(t.inside(rowBox)) << text << t;
            }
            // Checked row by row, so only texts within the same row are compared.
            expectNoTextOverText(row);
        }
        draw("missions", shape);
        // The row added last stands on top, in view.
        eng::Node* top = list->childByTag(703);
        ASSERT_NE(top, nullptr);
        EXPECT_FALSE(dimLobby(face(worldBox(top->childByName("claimbtn")))));
        tapNode(sceneChild("missonlayer")->childByName("closebtn"));
        frames(1);
    }
}

TEST_F(RewardShotTest, TheWheelsPointerSitsOnItsHubAndItsTextsOnThePicture) {
    ASSERT_EQ(ddzProject::manager_GetddzLianXuUsed(1), 0);
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        lobbyIn(shape);
        ASSERT_TRUE(tap("middlenode/entries/turntable"));
        eng::Node* layer = sceneChild("turnrafflelayer");
        eng::Node* bg = layer->childByName("turnrafflebg");
        const Box bgBox = worldBox(bg);
        EXPECT_TRUE(bgBox.inside(screenBox())) << bgBox;
        eng::Node* wheel = bg->childByName("wheel");
        eng::Node* pointer = bg->childByName("pointer");
        // The centre of the wheel's box stands for its hub.
        const eng::Vec2 hub = worldBox(wheel).centre();
        const eng::Size ps = pointer->contentSize();
        // The pointer turns about a point at half its width and a quarter of its height from the
        // bottom: for a 100 x 200 picture that is (50, 50). It must land within one unit of the
        // hub on both axes.
        const eng::Vec2 pivot = pointer->convertToWorldSpace({ps.width * 0.5f, ps.height * 0.25f});
        EXPECT_NEAR(pivot.x, hub.x, 1);
        EXPECT_NEAR(pivot.y, hub.y, 1);
        EXPECT_TRUE(worldBox(wheel).inside(bgBox));
        for (const char* t : {"word1", "word2", "word3"}) {
            EXPECT_TRUE(worldBox(bg->childByName(t)).inside(bgBox)) << t;
            // The words must clear the wheel's whole bounding box, corners included.
            EXPECT_FALSE(worldBox(bg->childByName(t)).overlaps(worldBox(wheel))) << t;
        }
        for (const char* b : {"freebtn", "closebtn"}) EXPECT_TRUE(worldBox(bg->childByName(b)).inside(screenBox())) << b;
        expectNoTextOverText(bg);
        draw("wheel", shape);
        EXPECT_FALSE(dimLobby(hub));
        EXPECT_FALSE(dimLobby(face(worldBox(bg->childByName("freebtn")))));
        layer->removeFromParent();
        frames(1);
    }
}

TEST_F(RewardShotTest, ThePotsArrowAndAmountStayClearOfTheCloseButtonEvenFull) {
    ASSERT_EQ(ddzProject::manager_GetddzLianXuUsed(1), 0);
    for (const Shape& shape : kShapes) {
        // The two ends of the pot's range, empty and at its cap, put the arrow at its extreme
        // places.
        for (int pot : {0, 100000}) {
            SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h) + " pot " + std::to_string(pot));
            // The -1 empties the pot rather than taking one coin away: the pass with 0 can follow
            // a full pot and still expects an empty bar.
            PersonData::getInstance()->addCurSaveGoldCount(-1);
            PersonData::getInstance()->addCurSaveGoldCount(pot);
            lobbyIn(shape);
            ASSERT_TRUE(tap("middlenode/entries/bank"));
            eng::Node* layer = sceneChild("savemoneylayer");
            eng::Node* bg = layer->childByName("SaveMoneyimgBg");
            const Box close = worldBox(bg->childByName("closebtn"));
            const Box arrow = worldBox(bg->findByPath("SaveMoneyProBg/imgArrow"));
            const Box amount = worldBox(bg->findByPath("SaveMoneyProBg/imgArrow/amount"));
            EXPECT_FALSE(arrow.overlaps(close)) << arrow << close;
            // The amount across the arrow, its middle on the arrow's middle.
            EXPECT_TRUE(amount.l >= arrow.l && amount.r <= arrow.r) << amount << arrow;
            EXPECT_NEAR(amount.centre().y, arrow.centre().y, 4) << amount << arrow;
            for (const Box& b : {close, arrow, worldBox(bg), worldBox(bg->childByName("videobtn")),
                                 worldBox(bg->childByName("tips")), worldBox(bg->childByName("SaveMoneyProBg"))})
                EXPECT_TRUE(b.inside(screenBox())) << b;
            draw("pot" + std::to_string(pot), shape);
            EXPECT_FALSE(dimLobby(face(worldBox(bg->childByName("videobtn")))));
            const Box bar = worldBox(bg->findByPath("SaveMoneyProBg/curSaveGoldPro"));
            // Probes the middle of the bar, 20 units above its bottom edge, where a full pot shows
            // its fill and an empty one does not.
            const eng::Color4 fill = target->pixelAtDesign({(bar.l + bar.r) / 2, bar.b + 20});
            // Tests both ways: the pixel must be yellowish when the pot is full and must not be
            // when it is empty. (230, 190, 60) passes as fill; a grey (200, 200, 200) fails on
            // blue.
            EXPECT_EQ(fill.r > 180 && fill.g > 150 && fill.b < 160, pot > 0)
                << int(fill.r) << "," << int(fill.g) << "," << int(fill.b);
            layer->removeFromParent();
            frames(1);
        }
    }
}

}  // namespace
