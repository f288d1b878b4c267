/*
 * Checks which voice, effect and music files the audio manager picks, and when it keeps silent.
 * The base fixture installs a recording backend, so a test calls the manager and then reads file
 * names and operations back from that backend. The playback tests rely on the sound files SetUp
 * writes, while the voice tests only compare returned names. The music test is one long sequence:
 * its steps build on the bomb flag and the track left by earlier ones, so they can't be reordered.
 */
#include <gtest/gtest.h>

#include "screens/screen_fixture.h"
#include "screens/services/audio_manager.h"

namespace {

using Op = eng::RecordingAudioBackend::Op;

class AudioManagerTest : public screen_test::ScreenFixture {
protected:
    // The base SetUp has to run first: it resets the manager and installs the backend, and only
    // then is the pointer taken.
    void SetUp() override {
        ScreenFixture::SetUp();
        // Every name the tables give resolves to a file of the resource root.
        for (const char* n : {"dt_bg", "mg_bg", "special_exciting", "outcard", "special_plane", "special_bomb",
                              "special_win", "special_lose", "special_genbean", "alarm", "Unknown"})
            resource(std::string(n) + ".mp3", "x");
        for (const char* sex : {"men", "women"})
            for (const char* w : {"3", "22", "xw", "dw", "_pass", "_yaobuqi", "_santiao", "_feiji", "_bujiao",
                                  "_jiaodizhu", "_buqiang", "_qiangdizhu", "_bujiabei", "_jiabei", "_wj1zpl",
                                  "_wj2zpl", "_zhadan", "_huojian"})
                resource(std::string(sex) + w + ".mp3", "x");
        am = AudioManager::getInstance();
    }
    // Effects in the order they were played, without their folder. A path with no slash comes back
    // whole, since rfind gives npos and npos + 1 wraps to 0.
    std::vector<std::string> effects() {
        std::vector<std::string> names;
        for (const std::string& p : audio->effectPaths()) names.push_back(p.substr(p.rfind('/') + 1));
        return names;
    }
    std::string music() {
        std::string p = audio->musicPath();
        return p.empty() ? "" : p.substr(p.rfind('/') + 1);
    }
    AudioManager* am = nullptr;
};

TEST_F(AudioManagerTest, VoicesByValueTypeAndSex) {
    struct Case {
        int sex, value, type;
        const char* name;
    };
    // Types 1 and 2 put the rank in the name: value 15 is spoken as 2, so its pair is men22, and a
    // pair of tens doubles the text to men1010. Type 3 leaves the rank out, giving men_santiao
    // though the value is 9. Types 7, 8 and 13 share one voice, as do 9 and 14.
    const Case cases[] = {
        {0, 3, 1, "women3"},      {1, 15, 2, "men22"},    {1, 16, 1, "menxw"},      {0, 17, 1, "womendw"},
        {1, 10, 2, "men1010"},    {0, 11, 1, "womenj"},   {1, 14, 2, "menaa"},      {1, 9, 3, "men_santiao"},
        {0, 0, 4, "women_sandaiyi"}, {1, 0, 5, "men_shunzi"}, {0, 0, 6, "women_liandui"}, {1, 0, 7, "men_feiji"},
        {1, 0, 8, "men_feiji"},   {0, 0, 13, "women_feiji"}, {1, 0, 9, "men_sidaier"}, {0, 0, 14, "women_sidaier"},
        {1, 0, 10, "men_zhadan"}, {0, 0, 11, "women_huojian"}, {1, 0, 12, "men_sandaier"},
        {2, 5, 1, "women5"},      // any sex but 1 is the women's voice
        // Outside the tables: the safe name, never a read past them.
        {1, 0, 0, "Unknown"},     {1, 0, 15, "Unknown"},  {1, 2, 1, "Unknown"},     {1, 18, 1, "Unknown"},
        {1, 16, 2, "Unknown"},    {0, -7, 2, "Unknown"},  {1, 1000000, 1, "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(am->getVoice(c.sex, c.value, static_cast<CardsType>(c.type)), c.name)
            << c.sex << " " << c.value << " " << c.type;
}

TEST_F(AudioManagerTest, APassIsPassOrCannotBeatByTheParityOfOneDraw) {
    bool pass = false, cannot = false;
    // Type -1 is a pass. Forty draws give both wordings room to turn up, and the check after the
    // loop fails if either never does.
    for (int i = 0; i < 40; ++i) {
        std::string v = am->getVoice(1, 0, static_cast<CardsType>(-1));
        ASSERT_TRUE(v == "men_pass" || v == "men_yaobuqi") << v;
        (v == "men_pass" ? pass : cannot) = true;
    }
    EXPECT_TRUE(pass && cannot);
    // The same draw replays the same voice.
    PinClock(screen_test::kNoon);
    std::string first = am->getVoice(0, 0, static_cast<CardsType>(-1));
    PinClock(screen_test::kNoon);
    EXPECT_EQ(am->getVoice(0, 0, static_cast<CardsType>(-1)), first);
}

TEST_F(AudioManagerTest, EffectsPlayOnceByFileAndNotAtAllWhileOff) {
    am->playCardEffect(0, 3, static_cast<CardsType>(1));
    am->playCallLordSound(3, 1);
    am->playCallLordSound(7, 1);
    am->playCallDoubleSound(0, 0);
    am->playCallDoubleSound(1, 1);
    am->PlaylittleCardSound(1, 1);
    am->PlaylittleCardSound(0, 2);
    // Only 1 and 2 make a sound here. These two calls record nothing, so the sixteen calls leave
    // fourteen names.
    am->PlaylittleCardSound(1, 0);
    am->PlaylittleCardSound(1, 3);
    am->cardSound(0);
    am->cardSound(2);
    // An index outside the table still plays something, under the fallback name.
    am->cardSound(9);
    am->loseAndWinSound(0);
    am->loseAndWinSound(5);
    am->goldSound();
    am->timeDownSound();
    EXPECT_EQ(effects(), (std::vector<std::string>{"women3.mp3", "men_qiangdizhu.mp3", "Unknown.mp3",
                                                   "women_bujiabei.mp3", "men_jiabei.mp3", "men_wj1zpl.mp3",
                                                   "women_wj2zpl.mp3", "outcard.mp3", "special_bomb.mp3",
                                                   "Unknown.mp3", "special_win.mp3", "special_lose.mp3",
                                                   "special_genbean.mp3", "alarm.mp3"}));
    for (const auto& c : audio->calls()) {
        if (c.op != Op::PlayEffect) continue;
        EXPECT_EQ(c.pitch, 1.0f);
        EXPECT_EQ(c.pan, 0.0f);
        EXPECT_EQ(c.gain, 1.0f);
    }

    audio->clearCalls();
    // Music starts before the effects switch goes off, so the later check can tell that the switch
    // leaves it alone.
    am->playBgSound(1);
    am->setIsEffectOn(false);
    am->playCardEffect(1, 15, static_cast<CardsType>(2));
    am->cardSound(0);
    am->goldSound();
    am->playEffect("alarm.mp3");
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(music(), "mg_bg.mp3");   // music is not the effects switch's matter
    // Stopping still reaches the backend while effects are off.
    am->StopEffect();
    EXPECT_EQ(audio->calls().back().op, Op::StopAllEffects);
}

TEST_F(AudioManagerTest, MusicByKindAndTheSpecialMusicCycle) {
    am->playBgSound(0);
    EXPECT_EQ(music(), "dt_bg.mp3");
    EXPECT_TRUE(audio->musicLooping());
    EXPECT_FALSE(am->bgSoundIsPlaying(true));   // flag clear: not even asked
    am->playBgSound(1);
    EXPECT_EQ(music(), "mg_bg.mp3");

    // A bomb: the special music once; a rocket while it plays starts no second one.
    am->playBgSound(2);
    EXPECT_EQ(music(), "special_exciting.mp3");
    // Kind 2 plays through once and sets the bomb flag, and with that flag set bgSoundIsPlaying
    // starts to look at the music.
    EXPECT_FALSE(audio->musicLooping());
    EXPECT_TRUE(am->getIsPlayBomb());
    // Clearing the calls keeps the current music path, so the empty list shows that the second
    // request sent nothing.
    audio->clearCalls();
    am->playBgSound(2);
    EXPECT_TRUE(audio->calls().empty());
    EXPECT_TRUE(am->bgSoundIsPlaying(true));
    EXPECT_EQ(music(), "special_exciting.mp3");

    // It ends: the next tick loops the table's track and a later bomb plays it again.
    audio->finishMusic();
    // This query also acts: with the flag set and the track over, it starts mg_bg looping, clears
    // the flag and returns false.
    EXPECT_FALSE(am->bgSoundIsPlaying(true));
    EXPECT_EQ(music(), "mg_bg.mp3");
    EXPECT_TRUE(audio->musicLooping());
    EXPECT_FALSE(am->getIsPlayBomb());
    am->playBgSound(2);
    EXPECT_EQ(music(), "special_exciting.mp3");

    // Music switched off while it plays: the table stays silent on the ticks.
    am->setIsBgMusicOn(false);
    am->StopBgSound();
    audio->clearCalls();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(am->bgSoundIsPlaying(true));
    // With music off, the ticks neither restart the table's track nor clear the flag.
    EXPECT_TRUE(am->getIsPlayBomb());
    for (int k = 0; k < 3; ++k) am->playBgSound(k);
    for (const auto& c : audio->calls()) EXPECT_NE(c.op, Op::PlayMusic);
    EXPECT_TRUE(am->getIsPlayBomb());
}

}  // namespace
