// Screenshots of the settings dialog and the profile page over the lobby, at
// the design size and in a taller window: every text stands inside its
// background, is drawn (its pixels differ from the background beside it) and
// overlaps no other text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <vector>

#include "lobby_harness.h"
#include "render/targets.h"
#include "screens/dialogs/person_info_dialog.h"
#include "screens/dialogs/set_dialog.h"
#include "widgets/slider.h"

namespace {

// One window size the suite runs at; it sizes the offscreen target and names both the test
// instance and its picture.
struct Shape {
    int width, height;
};

// Each test opens a page, calls draw(), then checks node boxes and reads pixels back from that
// frame, so draw() has to come after the last input and before expectReadable().
class SettingsProfileShotTest : public lobby_test::LobbyHarness, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        LobbyHarness::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that function, so it is
        // tested here before anything is built on it.
        if (HasFatalFailure() || IsSkipped()) return;
        registerSettingsAndProfileDialogs();
        target_ = std::make_unique<eng::OffscreenTarget>(GetParam().width, GetParam().height);
        ASSERT_TRUE(target_->ok());
        target_->attach();
        openLobby();
    }
    void TearDown() override {
        // The director outlives the test, so it lets go of the backend before the target is
        // destroyed. This also runs when SetUp stopped early, with target_ still null.
        eng::Director::instance().setRenderBackend(nullptr);
        target_.reset();
        LobbyHarness::TearDown();
    }

    // The frame runs in every build because the pixel checks need it; the picture is written only
    // where DDZ_SHOT_DIR is defined, for example settings-960x640.png.
    void draw(const std::string& name) {
        frames(1);
#ifdef DDZ_SHOT_DIR
        ::mkdir(DDZ_SHOT_DIR, 0755);
        const std::string path = std::string(DDZ_SHOT_DIR) + "/" + name + "-" + std::to_string(GetParam().width) + "x" +
                                 std::to_string(GetParam().height) + ".png";
        EXPECT_TRUE(target_->savePng(path)) << path;
#endif
    }
    // A node's box on the screen, in design units.
    static eng::Rect worldBox(const eng::Node* n) {
        const eng::Size s = n->contentSize();
        // Two opposite corners are converted and then sorted by min and fabs, so a mirrored node
        // still gets a positive size.
        const eng::Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
        return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    }
    static bool inside(const eng::Rect& inner, const eng::Rect& outer) {
        // Half a unit of slack absorbs rounding: against an outer left edge at 100, an inner one
        // at 99.6 passes and one at 99.4 fails.
        return inner.origin.x >= outer.origin.x - 0.5f && inner.origin.y >= outer.origin.y - 0.5f &&
               inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width + 0.5f &&
               inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height + 0.5f;
    }
    static bool overlap(const eng::Rect& a, const eng::Rect& b) {
        // The comparisons are strict, so boxes that only touch, such as x 0..10 and 10..20, do not
        // overlap.
        return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
               a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
    }
    static int distance(eng::Color4 a, eng::Color4 b) {
        // Sum of the channel differences, from 0 for equal colours to 765 for black against white;
        // alpha is ignored.
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    // The text's box lies in its background, some pixel in it stands out from
    // the background just left of it, and it overlaps none of `others`.
    void expectReadable(const eng::Node* text, const eng::Node* background, const char* what) {
        SCOPED_TRACE(what);
        // This ends only the helper, not the calling test. The background is not checked and must
        // not be null.
        ASSERT_NE(text, nullptr);
        const eng::Rect box = worldBox(text), bg = worldBox(background);
        EXPECT_TRUE(inside(box, bg)) << "text at " << box.origin.x << "," << box.origin.y << " " << box.size.width
                                     << "x" << box.size.height;
        const eng::Color4 beside = target_->pixelAtDesign({box.origin.x - 3, box.origin.y + box.size.height / 2});
        int best = 0;
        // Samples every unit, leaving out a one-unit rim. A box 2 units or less in either
        // direction yields no sample, so best stays 0 and the check below fails.
        for (float y = box.origin.y + 1; y < box.origin.y + box.size.height - 1; y += 1)
            for (float x = box.origin.x + 1; x < box.origin.x + box.size.width - 1; x += 1)
                best = std::max(best, distance(target_->pixelAtDesign({x, y}), beside));
        EXPECT_GT(best, 150) << "the text does not stand out from its background";
        // The box is added only after this loop, so a text is never compared with itself and each
        // pair is tested once.
        for (const eng::Rect& other : drawn_) EXPECT_FALSE(overlap(box, other)) << "drawn over another text";
        drawn_.push_back(box);
    }

    std::unique_ptr<eng::OffscreenTarget> target_;
    // Boxes already placed in this test; it starts empty because gtest builds a new fixture object
    // for each one.
    std::vector<eng::Rect> drawn_;
};

TEST_P(SettingsProfileShotTest, SettingsDialog) {
    ASSERT_TRUE(tap("topnode/setting"));
    tapAt([&] {   // effects off, so both thumb positions show
        auto* s = dynamic_cast<eng::Slider*>(sceneChild("setlayer")->childByName("setbg")->childByTag(2));
        return s->convertToWorldSpace({5, s->contentSize().height / 2});
    }());
    draw("settings");
    eng::Node* bg = sceneChild("setlayer")->childByName("setbg");
    for (int tag : {1, 2, 3}) {
        eng::Node* slider = bg->childByTag(tag);
        expectReadable(slider->childByName("caption"), bg, "caption");
        EXPECT_TRUE(inside(worldBox(slider), worldBox(bg)));
        // Later texts must keep clear of the slider as well. Its own caption was checked before
        // this, so the two are not compared.
        drawn_.push_back(worldBox(slider));
    }
    expectReadable(bg->childByName("title"), bg, "title");
    expectReadable(bg->childByName("version"), bg, "version caption");
    expectReadable(bg->findByPath("version/versiontext"), bg, "version number");
}

TEST_P(SettingsProfileShotTest, ProfilePage) {
    // Set before the page is opened, so that it has figures to show: 7 wins in 9 games leave 2
    // losses.
    ddzProject::Session()->m_Grade = 12345;
    ddzProject::Session()->m_AllPlayCount = 9;
    ddzProject::Session()->m_AllWinCount = 7;
    ASSERT_TRUE(tap("middlenode/myphotoshake/myphoto"));
    draw("profile");
    eng::Node* card = sceneChild(PersonInfoDialog::kLayer)->findByPath("personinfonode/personinfobg");
    ASSERT_NE(card, nullptr);
    for (const char* path : {"title", "levelname", "PERSONUSERPARENT/PERSONUSERNAME", "winrate", "wins", "losses",
                             "PERSONUSERAGEPARENT/PERSONUSERAGE"})
        expectReadable(card->findByPath(path), card, path);
    // The background here is the bar, so the text must fit inside the bar and not merely inside
    // the card.
    expectReadable(card->findByPath("expbarbg/exptext"), card->childByName("expbarbg"), "experience");
    // The boxes and the avatar stand inside the card too.
    for (const char* path : {"expbarbg", "PERSONUSERPARENT", "PERSONUSERAGEPARENT", "sexpanel", "personinfophotoshake",
                             "sexmenu/malebox", "sexmenu/femalebox"})
        EXPECT_TRUE(inside(worldBox(card->findByPath(path)), worldBox(card))) << path;
    eng::Node* bar = sceneChild(PersonInfoDialog::kLayer)->childByName("coinbar");
    expectReadable(bar->childByName("coins"), bar, "coins");
    // The page pictures cover the whole screen.
    const eng::Size visible = eng::Director::instance().visibleSize();
    std::size_t covering = 0;
    // Looks at direct children only; rfind(prefix, 0) == 0 means "starts with". The screen is
    // passed as the inner box, so a sprite counts when it contains the whole screen, and the bool
    // adds 0 or 1.
    for (eng::Node* c : sceneChild(PersonInfoDialog::kLayer)->children())
        if (auto* sprite = dynamic_cast<eng::Sprite*>(c); sprite && sprite->pictureName().rfind("img_ddz_tybg0", 0) == 0 &&
                                                          sprite->pictureName() != "img_ddz_tybg01.png")
            covering += inside(eng::Rect(0, 0, visible.width, visible.height), worldBox(sprite));
    EXPECT_EQ(covering, 2u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SettingsProfileShotTest, ::testing::Values(Shape{960, 640}, Shape{1200, 1000}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // hence the plain "x", as in 1200x1000.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
