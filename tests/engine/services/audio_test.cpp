/*
 * Drives the audio front end against a recording backend and checks which file a name resolves to,
 * what reaches the backend and whether music counts as playing. A name passes through the search
 * paths below a scratch resource root, and the recorder then shows the full path it was handed.
 * The front end, like the file lookup, is one object shared by the whole process, so the fixture
 * installs its backend, root and paths before a test and takes them out again afterwards. One test
 * removes the backend to show that the playing state does not depend on it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/file_utils.h"
#include "service_test_support.h"
#include "services/audio.h"
#include "engine/sandbox.h"

using eng::Audio;
using eng::RecordingAudioBackend;
using Op = eng::RecordingAudioBackend::Op;

class AudioTest : public enginetest::SandboxTest {
protected:
    // The same pass.mp3 lies in both voice folders, so only the order of the search paths decides
    // which one an effect gets. The files hold a single letter because the recorder keeps paths
    // and does not decode sound.
    void SetUp() override {
        res.write("sound/dt_bg.mp3", "m");
        res.write("sound/mg_bg.mp3", "m");
        res.write("sound/special_exciting.mp3", "m");
        res.write("sound/boy/pass.mp3", "v");
        res.write("sound/grils/pass.mp3", "v");
        eng::FileUtils::instance().setResourceRoot(res.path());
        eng::FileUtils::instance().setSearchPaths({"ui", "raw", "sound/boy", "sound", "sound/grils"});
        audio.setBackend(rec);
    }
    void TearDown() override {
        audio.setBackend(nullptr);
        eng::FileUtils::instance().setResourceRoot("");
        eng::FileUtils::instance().setSearchPaths({});
    }
    eng_test::ScratchDir res;
    std::shared_ptr<RecordingAudioBackend> rec = std::make_shared<RecordingAudioBackend>();
    Audio& audio = Audio::instance();
};

TEST_F(AudioTest, MusicResolvesThroughSearchPathsAndReplacesWhatPlays) {
    audio.playMusic("dt_bg.mp3", true);
    EXPECT_EQ(rec->musicPath(), res.file("sound/dt_bg.mp3"));
    EXPECT_TRUE(rec->musicLooping());
    EXPECT_TRUE(audio.isMusicPlaying());

    // No stop comes first: starting a track while another loops must replace both its path and its
    // loop flag.
    audio.playMusic("special_exciting.mp3", false);
    EXPECT_EQ(rec->musicPath(), res.file("sound/special_exciting.mp3"));
    EXPECT_FALSE(rec->musicLooping());
    EXPECT_TRUE(audio.isMusicPlaying());

    // finishMusic stands in for the track reaching its end, so the test needs no real playing
    // time. The loop flag given to playMusic decides what follows: without it the music is over,
    // with it the music still counts as playing.
    rec->finishMusic();   // the one-shot reached its end
    EXPECT_FALSE(audio.isMusicPlaying());

    audio.playMusic("mg_bg.mp3", true);
    rec->finishMusic();   // a looped track goes round again
    EXPECT_TRUE(audio.isMusicPlaying());
}

TEST_F(AudioTest, PauseResumeAndStop) {
    struct Step {
        const char* what;
        std::function<void()> call;
        bool playingAfter;
    };
    auto pause = [this] { audio.pauseMusic(); };
    auto resume = [this] { audio.resumeMusic(); };
    auto stop = [this] { audio.stopMusic(); };
    audio.playMusic("mg_bg.mp3", true);
    // The steps run in order on one track, and each starts from the state the one before left.
    // Repeated calls must change nothing, and once stop has run neither resume nor pause may bring
    // the track back.
    const Step steps[] = {
        {"pause", pause, false},
        {"pause again", pause, false},
        {"resume", resume, true},
        {"resume again", resume, true},
        {"stop", stop, false},
        {"resume after stop does not restart", resume, false},
        {"pause while stopped", pause, false},
        {"resume", resume, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.call();
        EXPECT_EQ(audio.isMusicPlaying(), s.playingAfter);
    }
    audio.playMusic("mg_bg.mp3", true);   // play starts it again
    EXPECT_TRUE(audio.isMusicPlaying());
}

TEST_F(AudioTest, EffectsPlayOnceAtUnitPitchCentredFullGain) {
    int id1 = audio.playEffect("pass.mp3");
    int id2 = audio.playEffect("pass.mp3");
    audio.stopAllEffects();
    EXPECT_GT(id1, 0);
    EXPECT_NE(id1, id2);

    // The list holds just the two effects and the stop, at indexes 0, 1 and 2. The size is
    // asserted first because the lines below index into it.
    auto calls = rec->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, Op::PlayEffect);
    EXPECT_EQ(calls[0].path, res.file("sound/boy/pass.mp3"));   // boy before grils
    EXPECT_FLOAT_EQ(calls[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(calls[0].pan, 0.0f);
    EXPECT_FLOAT_EQ(calls[0].gain, 1.0f);
    EXPECT_EQ(calls[2].op, Op::StopAllEffects);
    // Effects do not touch the music channel.
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(AudioTest, MissingFilesAreSilentWithALogLine) {
    audio.playMusic("mg_bg.mp3", true);
    // Clearing the calls leaves the recorded music path in place, which is why the last line of
    // this test can still compare it.
    rec->clearCalls();
    eng_test::LogCapture capture;

    // An id of 0 means nothing was started; effects that do start get ids above 0.
    EXPECT_EQ(audio.playEffect("Unknown.mp3"), 0);
    EXPECT_TRUE(capture.contains("Unknown.mp3"));
    EXPECT_TRUE(rec->effectPaths().empty());

    audio.playMusic("no_such_track.mp3", false);
    EXPECT_TRUE(capture.contains("no_such_track.mp3"));
    // The request replaced the old track, and the new one cannot sound.
    EXPECT_FALSE(audio.isMusicPlaying());
    // The missing track never reached the backend, so the last path it was given is still the old
    // one.
    EXPECT_EQ(rec->musicPath(), res.file("sound/mg_bg.mp3"));
}

// The front end must keep its own playing state, since no backend is there to ask. The fixture
// still holds the recorder after it is detached, so its empty call list proves that nothing was
// sent to it.
TEST_F(AudioTest, WithoutABackendEverythingIsSilentAndConsistent) {
    audio.setBackend(nullptr);
    audio.playMusic("mg_bg.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    // The file resolves, so the caller gets a normal id although nothing can sound.
    EXPECT_GT(audio.playEffect("pass.mp3"), 0);
    audio.stopAllEffects();
    EXPECT_TRUE(rec->calls().empty());
}
