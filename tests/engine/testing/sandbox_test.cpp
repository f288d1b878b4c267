// The sandbox itself: these tests make their own sandboxes with a recording
// failure callback, so they are the one engine suite not run inside one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "core/director.h"
#include "nodes/scene.h"
#include "platform/file_utils.h"
#include "services/audio.h"
#include "services/host.h"
#include "services/log.h"
#include "services/main_queue.h"
#include "services/notifications.h"
#include "services/settings_store.h"
#include "sprites/sprite.h"
#include "testing/sandbox.h"
#include "text/label.h"
#include "textures/texture_cache.h"
#include "widgets/button.h"

namespace {

// Collects what a sandbox reports. The sink captures this, so a Failures must outlive the box that
// uses it. Each test therefore declares it outside the block that holds the box.
struct Failures {
    std::vector<std::string> seen;
    eng::TestSandbox::Failure sink() {
        return [this](const std::string& m) { seen.push_back(m); };
    }
    bool any(const std::string& text) const {
        for (const auto& m : seen)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
};

// The messages are counted after the box is gone, so the total of 4 also shows that tearing the
// sandbox down added no report of its own.
TEST(Sandbox, StrictModeTurnsMissingPicturesFramesAndFontsIntoFailures) {
    Failures f;
    {
        eng::TestSandbox box(f.sink());
        EXPECT_TRUE(eng::strictMode());
        eng::Sprite::create("nowhere.png");
        eng::Sprite::createWithFrameName("no_frame.png");
        eng::Button::create(eng::PictureSource::Frame, "no_button.png");
        eng::Label::createWithTTF("x", "font/none.ttf", 20);
        EXPECT_EQ(box.missingReported(), 4u);
        // From here a missing picture no longer counts: the fifth lookup leaves missingReported at
        // 4, and no fifth message reaches the sink.
        box.allowMissing();
        eng::Sprite::create("allowed.png");
        EXPECT_EQ(box.missingReported(), 4u) << "allowed: a debug line only";
    }
    ASSERT_EQ(f.seen.size(), 4u);
    EXPECT_TRUE(f.any("picture 'nowhere.png'"));
    EXPECT_TRUE(f.any("frame 'no_frame.png'"));
    EXPECT_TRUE(f.any("frame 'no_button.png'"));
    EXPECT_TRUE(f.any("font 'font/none.ttf'"));
    EXPECT_FALSE(eng::strictMode()) << "off again after the sandbox";
}

TEST(Sandbox, ANodeThatOutlivesItsTestIsReported) {
    Failures f;
    eng::Node* leaked = nullptr;
    {
        eng::TestSandbox box(f.sink());
        leaked = eng::create<eng::Node>();
        // The extra reference keeps the node alive through the collection at the sandbox's end,
        // which is what makes it show up in the live node check.
        leaked->retain();   // held past the end, as a forgotten Ref would
        eng::create<eng::Node>();   // unheld: collected, not a leak
    }
    ASSERT_EQ(f.seen.size(), 1u);
    EXPECT_TRUE(f.any("live nodes"));
    // Gives back the reference taken above and then collects, so the node does not stay alive into
    // the tests that follow in this process.
    leaked->release();
    eng::Node::collectUnowned();
}

// Two sandboxes run one after the other. The first leaves a change in each service it touches, and
// the second must find the defaults again.
TEST(Sandbox, EverySingletonStartsFreshInTemporaryFolders) {
    Failures f;
    std::string root, data;
    {
        eng::TestSandbox box(f.sink());
        // The paths are copied into strings because they are needed after the box that owns the
        // folders has been destroyed.
        root = box.resources().path();
        data = box.writable().path();
        EXPECT_EQ(eng::FileUtils::instance().resourceRoot(), root);
        EXPECT_EQ(eng::FileUtils::instance().writableDir(), data);
        EXPECT_EQ(eng::SettingsStore::instance().filePath(), data + "/" + eng::SettingsStore::kFileName);
        // Leave state behind in every singleton.
        eng::SettingsStore::instance().setInt("k", 7);
        eng::TextureCache::instance().add("t.png", 2, 2);
        eng::MainQueue::instance().post([] {});
        int target = 0;
        eng::Notifications::instance().addObserver(&target, "n", [](void*) {});
        eng::Audio::instance().setBackend(std::make_shared<eng::RecordingAudioBackend>());
        eng::setHost(std::make_shared<eng::RecordingHost>());
        eng::FileUtils::instance().setSearchPaths({"ui"});
        eng::Director::instance().runWithScene(eng::create<eng::Scene>());
        // The second box expects a running loop, so the loop is stopped here to prove that the
        // flag is reset.
        eng::Director::instance().stopLoop();
    }
    // A scene was still running when the box closed, yet nothing was reported. The teardown must
    // therefore let go of the director's scene before it counts live nodes.
    EXPECT_TRUE(f.seen.empty());
    {
        eng::TestSandbox box(f.sink());
        EXPECT_NE(box.resources().path(), root);
        EXPECT_EQ(eng::SettingsStore::instance().getInt("k", -1), -1);
        EXPECT_FALSE(eng::TextureCache::instance().has("t.png"));
        EXPECT_EQ(eng::MainQueue::instance().pending(), 0u);
        EXPECT_EQ(eng::Notifications::instance().observerCount("n"), 0u);
        // The cast gives null for a different backend as well as for none, so this only rules out
        // the recording one set in the first box.
        EXPECT_EQ(std::dynamic_pointer_cast<eng::RecordingAudioBackend>(eng::Audio::instance().backend()), nullptr);
        EXPECT_EQ(dynamic_cast<eng::RecordingHost*>(&eng::host()), nullptr);
        EXPECT_TRUE(eng::FileUtils::instance().searchPaths().empty());
        EXPECT_EQ(eng::Director::instance().runningScene(), nullptr);
        EXPECT_TRUE(eng::Director::instance().isLoopRunning());
    }
    EXPECT_TRUE(f.seen.empty());
    // access with F_OK returns 0 while the path exists, so a non-zero result means the folder is
    // gone.
    EXPECT_NE(::access(root.c_str(), F_OK), 0) << "the folders are removed";
    EXPECT_NE(::access(data.c_str(), F_OK), 0);
}

}  // namespace
