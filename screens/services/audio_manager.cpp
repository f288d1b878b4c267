/*
 * Turns game events into sound file names and passes them to eng::Audio, with one switch guarding
 * the music started here and another the effects. Voices and named effects all run through
 * playNamed, which adds the ending, and then playEffect, which checks the switch. Music goes
 * through playBgSound, which also sets the special-music flag. That flag links two methods:
 * playBgSound(2) sets it, and bgSoundIsPlaying, called repeatedly with restart, brings the table's
 * track back and clears it.
 */
#include "screens/services/audio_manager.h"

#include "screens/services/logic_helpers.h"
#include "services/audio.h"

AudioManager* AudioManager::_instance = nullptr;

namespace {

// Still gets the ending when played, so an unknown voice asks the engine for "Unknown.mp3" rather
// than staying silent.
constexpr const char* kUnknown = "Unknown";
constexpr const char* kEnding = ".mp3";

// Names by card value 3..17 (singles) and 3..15 (pairs), after the sex prefix.
constexpr const char* kSingles[15] = {"3", "4", "5", "6", "7", "8", "9", "10", "j", "q", "k", "a", "2", "xw", "dw"};
// Indexed by value - 3, so value 11 is entry 8, "jj". There are two entries fewer than for
// singles, which is why getVoice stops pairs at 15.
constexpr const char* kPairs[13] = {"33", "44", "55", "66", "77", "88", "99", "1010", "jj", "qq", "kk", "aa", "22"};

// Has no underscore: singles and pairs join it directly ("men10"), all other voices go through
// voice().
std::string prefix(int sex) { return sex == 1 ? "men" : "women"; }

// A voice name with the sex's prefix and an underscore ("men_pass").
std::string voice(int sex, const char* word) { return prefix(sex) + "_" + word; }

}  // namespace

// Created at first use without a lock, which relies on the main-thread rule.
AudioManager* AudioManager::getInstance() {
    if (!_instance) _instance = new AudioManager();
    return _instance;
}

// Writes the fields directly and leaves any playing sound alone.
void AudioManager::resetForTests() {
    AudioManager* a = getInstance();
    a->m_isBgMusicOn = true;
    a->m_isEffectOn = true;
    a->m_isPlayBomb = false;
}

void AudioManager::playBgSound(int kind) {
    // Checked before the switch, so asking for the special music while music is off does not set
    // its flag.
    if (!getIsBgMusicOn()) return;
    std::string name;
    bool loop = true;
    switch (kind) {
    case 0: name = "dt_bg"; break;
    case 1: name = "mg_bg"; break;
    case 2:
        if (getIsPlayBomb()) return;
        name = "special_exciting";
        loop = false;
        setIsPlayBomb(true);
        break;
    default: return;
    }
    eng::Audio::instance().playMusic(name + kEnding, loop);
}

void AudioManager::playBgSoundIfSilent(int kind) {
    if (eng::Audio::instance().isMusicPlaying()) return;
    playBgSound(kind);
}

// The result is sampled before any restart, so the call that brings the track back still returns
// false. With music switched off the flag stays set and the restart waits for a later call.
bool AudioManager::bgSoundIsPlaying(bool restart) {
    if (!getIsPlayBomb()) return false;
    bool playing = eng::Audio::instance().isMusicPlaying();
    if (restart && !playing && getIsBgMusicOn()) {
        eng::Audio::instance().playMusic(std::string("mg_bg") + kEnding, true);
        setIsPlayBomb(false);
    }
    return playing;
}

void AudioManager::StopBgSound() { eng::Audio::instance().stopMusic(); }

void AudioManager::playEffect(const char* file) {
    if (!getIsEffectOn() || !file) return;
    eng::Audio::instance().playEffect(file);
}

void AudioManager::StopEffect() { eng::Audio::instance().stopAllEffects(); }

// The joined string is a temporary, but it lives until playEffect has returned.
void AudioManager::playNamed(const std::string& name) { playEffect((name + kEnding).c_str()); }

// Singles and pairs depend on the card value, the other types only on the sex. A single 10 for sex
// 1 gives "men10".
std::string AudioManager::getVoice(int sex, int value, CardsType type) {
    switch (static_cast<int>(type)) {
    // A pass picks one of two phrases by the lowest random bit, so equal calls can give different
    // names.
    case -1: return voice(sex, (screens::Rand() & 1) ? "yaobuqi" : "pass");
    case 1:
        if (value < 3 || value > 17) return kUnknown;
        return prefix(sex) + kSingles[value - 3];
    case 2:
        if (value < 3 || value > 15) return kUnknown;
        return prefix(sex) + kPairs[value - 3];
    case 3: return voice(sex, "santiao");
    case 4: return voice(sex, "sandaiyi");
    case 5: return voice(sex, "shunzi");
    case 6: return voice(sex, "liandui");
    case 7:
    case 8:
    case 13: return voice(sex, "feiji");
    case 9:
    case 14: return voice(sex, "sidaier");
    case 10: return voice(sex, "zhadan");
    case 11: return voice(sex, "huojian");
    case 12: return voice(sex, "sandaier");
    default: return kUnknown;
    }
}

void AudioManager::playCardEffect(int sex, int value, CardsType type) { playNamed(getVoice(sex, value, type)); }

void AudioManager::playCallLordSound(int kind, int sex) {
    static constexpr const char* kWords[4] = {"bujiao", "jiaodizhu", "buqiang", "qiangdizhu"};
    playNamed(kind >= 0 && kind <= 3 ? voice(sex, kWords[kind]) : std::string(kUnknown));
}

void AudioManager::playCallDoubleSound(int kind, int sex) { playNamed(voice(sex, kind == 0 ? "bujiabei" : "jiabei")); }

// Counts other than 1 and 2 play nothing, unlike the unknown kinds in cardSound.
void AudioManager::PlaylittleCardSound(int sex, int count) {
    if (count == 1) playNamed(voice(sex, "wj1zpl"));
    else if (count == 2) playNamed(voice(sex, "wj2zpl"));
}

void AudioManager::cardSound(int kind) {
    static constexpr const char* kNames[3] = {"outcard", "special_plane", "special_bomb"};
    playNamed(kind >= 0 && kind <= 2 ? kNames[kind] : kUnknown);
}

// Zero means a win; every other value plays the losing sound.
void AudioManager::loseAndWinSound(int result) { playNamed(result == 0 ? "special_win" : "special_lose"); }

void AudioManager::goldSound() { playNamed("special_genbean"); }

void AudioManager::timeDownSound() { playNamed("alarm"); }
