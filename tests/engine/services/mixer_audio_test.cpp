// The mixer backend on SDL's dummy audio driver (a device that plays to
// nowhere in real time), and with no device at all.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/sandbox.h"
#include "platform/file_utils.h"
#include "service_test_support.h"
#include "services/audio.h"
#include "services/mixer_audio.h"

namespace {

// A mono 16-bit PCM WAV file of `seconds` of a quiet tone.
std::string wav(double seconds) {
    // A length of 1.0 gives 22050 samples, or 44100 bytes at two bytes a sample; 0.05 gives 1102
    // samples, as the fraction is cut off.
    const uint32_t rate = 22050, n = static_cast<uint32_t>(rate * seconds);
    // WAV stores numbers lowest byte first, so the bytes are picked out by shifting and do not
    // depend on the machine's own order.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string data;
    // A square wave: 25 samples up and 25 down make a period of 50, which at 22050 samples a
    // second is 441 Hz.
    for (uint32_t i = 0; i < n; ++i) data += u16(static_cast<uint16_t>((i % 50) < 25 ? 800 : -800));
    // The size field counts what follows it. Besides the samples that is 36 bytes: 4 for "WAVE", 8
    // + 16 for the format chunk and 8 for the data chunk's header. The byte rate is rate * 2, for
    // one channel of two bytes a sample.
    return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
           u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
}

// Polls every 10 ms and returns as soon as the condition holds, so the limit is spent only on
// failure. The condition is tested before the clock, so it gets at least one try even with a limit
// of zero.
bool waitFor(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class MixerAudioTest : public enginetest::SandboxTest {
protected:
    // broken.mp3 exists and resolves but is no sound, so it fails in the mixer, whereas a name
    // with no file fails earlier, in the lookup.
    void SetUp() override {
        sandbox.resources().write("sound/bg.wav", wav(1.0));
        sandbox.resources().write("sound/short.wav", wav(0.05));
        sandbox.resources().write("sound/broken.mp3", "not a sound");
        eng::FileUtils::instance().setSearchPaths({"sound"});
    }
    void TearDown() override {
        audio.setBackend(nullptr);
        // This override replaces the base one, so the sandbox is finished only because of this
        // call. The backend is detached first.
        SandboxTest::TearDown();
    }
    // A mixer on SDL's dummy device, made the game's audio backend.
    void useDummyDevice() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The driver variable must be set before this line, because the backend already knows
        // after construction whether it has a device.
        auto mixer = std::make_shared<eng::MixerAudioBackend>();
        ASSERT_TRUE(mixer->hasDevice());
        audio.setBackend(mixer);
    }
    eng::Audio& audio = eng::Audio::instance();
};

TEST_F(MixerAudioTest, MusicLoopsOrPlaysOncePausesResumesAndStops) {
    useDummyDevice();

    audio.playMusic("bg.wav", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());

    // A one-shot ends by itself; a looped one goes on past its length.
    audio.playMusic("short.wav", false);
    // The track lasts 0.05 s and the limit is 3 s, which leaves room for a slow machine.
    EXPECT_TRUE(waitFor([&] { return !audio.isMusicPlaying(); }, 3.0)) << "a one-shot ends";
    audio.playMusic("short.wav", true);
    // 200 ms is about four times the track's length, so music still playing after it must have
    // looped.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(audio.isMusicPlaying());

    // Effects play on their own channels and stop together.
    int a = audio.playEffect("bg.wav"), b = audio.playEffect("short.wav");
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
    audio.stopAllEffects();
    EXPECT_TRUE(audio.isMusicPlaying()) << "the music is not an effect";
}

TEST_F(MixerAudioTest, AFileTheMixerCannotReadIsSilentAndLogged) {
    useDummyDevice();
    eng_test::LogCapture log;
    // A good track plays first, so the silence checked below comes from the failed request and not
    // from an idle start.
    audio.playMusic("bg.wav", true);
    audio.playMusic("broken.mp3", true);
    EXPECT_FALSE(audio.isMusicPlaying()) << "the old music stopped, the new one is silent";
    EXPECT_TRUE(log.contains("broken.mp3"));
    EXPECT_EQ(audio.playEffect("broken.mp3"), 0);
    EXPECT_EQ(audio.playEffect("absent.mp3"), 0);
}

TEST_F(MixerAudioTest, WithoutADeviceEverythingIsSilentAndAnswersStayConsistent) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The capture must exist before the backend is built, since the line about being silent is
    // logged during construction.
    eng_test::LogCapture log;
    auto mixer = std::make_shared<eng::MixerAudioBackend>();
    EXPECT_FALSE(mixer->hasDevice());
    EXPECT_TRUE(log.contains("silent"));
    audio.setBackend(mixer);
    audio.playMusic("bg.wav", true);
    // Without a device the backend still reports the state that was asked for, so game code that
    // checks for playing music behaves as it would with sound.
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    // A readable effect still gets a positive id, so 0 keeps its meaning of a file that could not
    // be played.
    EXPECT_GT(audio.playEffect("short.wav"), 0);
    audio.stopAllEffects();
}

}  // namespace
