// The screens suites' fixture over the engine's test sandbox (fresh resource
// root and writable folder, every engine singleton reset, strict mode, the node
// count checked at the end): the screen singletons back at their start too, a
// recording host and audio backend, and the logic initialised on the writable
// folder with a pinned clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cards/utils.h"
#include "core/director.h"
#include "engine/textures/picture_test_support.h"
#include "nodes/scene.h"
#include "platform/file_utils.h"
#include "screens/dialogs/dialog.h"
#include "screens/services/audio_manager.h"
#include "screens/services/person_data.h"
#include "screens/services/words.h"
#include "services/audio.h"
#include "services/host.h"
#include "services/main_queue.h"
#include "services/notifications.h"
#include "services/settings_store.h"
#include "session/ddz_project.h"
#include "textures/frame_cache.h"
#include "textures/texture_cache.h"

namespace screen_test {

using eng_test::LogCapture;

// 2024-03-10 12:00:00 UTC (the suites run with TZ=UTC).
constexpr int64_t kNoon = 1710072000;

class ScreenFixture : public pic_test::EngineFixture {
protected:
    void SetUp() override {
        PinClock(kNoon);
        audio = std::make_shared<eng::RecordingAudioBackend>();
        eng::Audio::instance().setBackend(audio);
        host = std::make_shared<eng::RecordingHost>();
        eng::setHost(host);
        YInternationWords::reload();
        UseName::reload();
        PersonData::resetForTests();
        AudioManager::resetForTests();
        Dialog::resetStatics();
        Dialog::rewardScreens() = {};
        ASSERT_EQ(ddzProject::Init(data.path().c_str()), 0);
    }

    void TearDown() override {
        if (host) host->joinAnswers();
        Dialog::resetStatics();
        Dialog::rewardScreens() = {};
        ddzProject::UnInit();
        EngineFixture::TearDown();
        UnpinClock();
    }

    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    // A file in the resource root.
    std::string resource(const std::string& name, const std::string& bytes) { return res.write(name, bytes); }
    // Frames of a solid colour each, added to the frame cache over one sheet.
    void solidFrames(const std::vector<std::string>& names, eng::Size size) {
        for (const std::string& n : names) {
            eng::TexturePtr t = eng::TextureCache::instance().add("sheet:" + n, static_cast<int>(size.width),
                                                                   static_cast<int>(size.height));
            eng::SpriteFrame f;
            f.name = n;
            f.texture = t;
            f.rect = eng::Rect({0, 0}, size);
            f.originalSize = size;
            eng::FrameCache::instance().addFrame(n, f);
        }
    }

    int coins() { return PersonData::getInstance()->getGoldCount(); }

    eng::TempDir& res = sandbox.resources();
    eng::TempDir& data = sandbox.writable();
    std::shared_ptr<eng::RecordingAudioBackend> audio;
    std::shared_ptr<eng::RecordingHost> host;
};

// A property list dictionary of text entries.
inline std::string textPlist(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string body;
    for (const auto& [k, v] : entries) body += "<key>" + k + "</key><string>" + v + "</string>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

}  // namespace screen_test
