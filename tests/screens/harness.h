// The harness every whole-screen test uses. On top of the screens fixture (the
// engine's sandbox, a recording host and audio backend, a fresh data folder,
// the clock pinned so that deals replay, the logic initialised there) it
//   - points the engine at the generated resources with the game's search
//     order and loads the table's atlases, the names and the profile, as the
//     game does at launch (strict mode stays on: a missing picture fails);
//   - opens a screen as the running scene and runs the virtual frame clock
//     (`runFor(seconds)`, 1/60 s a frame);
//   - finds nodes by name path from the screen's layer ("lpshake/lphoto");
//   - injects touches: `tap("path")` on a named node's centre, `tapAt(p)`,
//     `drag(from, to)` with moves on the way, and keys;
//   - renders offscreen on demand (`render()`, `pixel(p)`) and, when a test
//     has failed, writes a screenshot under build/test-shots/<suite>.<test>.png.
// The harness needs the generated resources; a build without them skips.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/director.h"
#include "events/events.h"
#include "nodes/scene.h"
#include "platform/file_utils.h"
#include "render/targets.h"
#include "screens/screen_fixture.h"
#include "screens/services/person_data.h"
#include "screens/services/words.h"
#include "screens/table/game_scene.h"
#include "screens/table/table_app.h"

namespace screen_test {

class ScreenHarness : public ScreenFixture {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
#ifndef DDZ_ART_DIR
        GTEST_SKIP() << "built without the generated resources";
#else
        struct stat st {};
        if (::stat((std::string(DDZ_ART_DIR) + "/ui").c_str(), &st) != 0)
            GTEST_SKIP() << "no generated resources in " << DDZ_ART_DIR;
        eng::FileUtils::instance().setResourceRoot(DDZ_ART_DIR);
        ASSERT_EQ(TableApp::loadTableResources(), 0);
        YInternationWords::reload();
        UseName::InitPlayerName();
        PersonData::getInstance()->init();
#endif
    }

    void TearDown() override {
        if (HasFailure()) screenshot();
        GameScene::links() = {};
        target_.reset();
        eng::Director::instance().setRenderBackend(nullptr);
        ScreenFixture::TearDown();
    }

    // ---- screens and time ----
    // Runs `scene` as the running scene at once (no frame is stepped when none
    // was running; a replacement takes the one frame it needs); answers its
    // first child, the screen's layer.
    eng::Node* open(eng::Scene* scene) {
        eng::Director& d = eng::Director::instance();
        if (d.runningScene()) {
            d.replaceScene(scene);
            frames(1);
        } else {
            d.runWithScene(scene);
        }
        return screen();
    }
    eng::Node* screen() const {
        eng::Scene* s = eng::Director::instance().runningScene();
        return s && !s->children().empty() ? s->children().front() : nullptr;
    }
    // Steps whole frames of 1/60 s until `seconds` have passed.
    void runFor(double seconds) {
        const int n = static_cast<int>(std::floor(seconds / kFrame + 1e-6));
        frames(n);
    }

    // ---- lookups ----
    // A node by name path from the screen's layer; null when a step is missing.
    eng::Node* node(const std::string& path) const {
        eng::Node* root = screen();
        return root ? root->findByPath(path) : nullptr;
    }
    template <class T>
    T* nodeAs(const std::string& path) const {
        return dynamic_cast<T*>(node(path));
    }
    // The centre of a node's content in world (design) coordinates.
    static eng::Vec2 centreOf(const eng::Node* n) {
        const eng::Size s = n->contentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }

    // ---- input ----
    ::testing::AssertionResult tap(const std::string& path) {
        eng::Node* n = node(path);
        if (!n) return ::testing::AssertionFailure() << "no node at " << path;
        tapAt(centreOf(n));
        return ::testing::AssertionSuccess();
    }
    void tapAt(eng::Vec2 p) {
        eng::Director::instance().touchBegan(0, p);
        eng::Director::instance().touchEnded(0, p);
    }
    // A touch from `from` to `to` with `steps` moves on the way; `cancel` ends
    // it as a touch taken away by the system.
    void drag(eng::Vec2 from, eng::Vec2 to, int steps = 8, bool cancel = false) {
        eng::Director& d = eng::Director::instance();
        d.touchBegan(0, from);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            d.touchMoved(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        if (cancel)
            d.touchCancelled(0);
        else
            d.touchEnded(0, to);
    }
    void key(int code) {
        eng::Director::instance().keyPressed(code);
        eng::Director::instance().keyReleased(code);
    }

    // ---- pictures ----
    // Draws one more frame offscreen (the target stays attached afterwards).
    bool render() {
        if (!target_) {
            target_ = std::make_unique<eng::OffscreenTarget>(960, 640);
            if (!target_->ok()) return false;
            target_->attach();
        }
        frames(1);
        return true;
    }
    eng::Color4 pixel(eng::Vec2 design) const { return target_->pixelAtDesign(design); }

    // Draws from now on into a picture of w x h pixels (the visible design
    // area follows its shape): call it before opening what is to be looked at.
    bool drawInto(int w, int h) {
        target_ = std::make_unique<eng::OffscreenTarget>(w, h);
        if (!target_->ok()) return false;
        target_->attach();
        return true;
    }
    // Draws one frame and writes it as <shot dir>/<name>.png for people to
    // look at; false when it could not be written (or no shot dir is set).
    bool saveShot(const std::string& name) {
#ifdef DDZ_SHOT_DIR
        if (!render()) return false;
        ::mkdir(DDZ_SHOT_DIR, 0755);
        return target_->savePng(std::string(DDZ_SHOT_DIR) + "/" + name + ".png");
#else
        (void)name;
        return false;
#endif
    }

    void screenshot() {
#ifdef DDZ_SHOT_DIR
        if (!eng::Director::instance().runningScene() || !render()) return;
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name() + ".png";
        for (char& c : name)
            if (c == '/') c = '_';
        ::mkdir(DDZ_SHOT_DIR, 0755);
        const std::string path = std::string(DDZ_SHOT_DIR) + "/" + name;
        if (target_->savePng(path)) std::printf("screenshot of the failure: %s\n", path.c_str());
#endif
    }

private:
    std::unique_ptr<eng::OffscreenTarget> target_;
};

// A table opened on a mode or level, with the frames to its first round.
class TableHarness : public ScreenHarness {
protected:
    GameScene* openTable(int modeOrLevel) {
        table = dynamic_cast<GameScene*>(open(GameScene::createScene(modeOrLevel)));
        return table;
    }
    // Opens a room and runs to just after its first deal.
    GameScene* openDealt(int mode = 1010) {
        openTable(mode);
        runFor(1.0);
        return table;
    }
    // A point that touches hand card i: the middle of card 0, the middle of
    // the 40-wide strip that every other card shows at its left edge.
    eng::Vec2 cardPoint(std::size_t i) const {
        const CardSprite* c = table->handCards().at(i);
        return {i == 0 ? c->positionX() : c->positionX() - GameScene::kCardWidth / 2 + GameScene::kStrip / 2,
                c->positionY()};
    }
    void tapCard(std::size_t i) { tapAt(cardPoint(i)); }

    GameScene* table = nullptr;
};

}  // namespace screen_test
