// The one place the game plays sound through: the music, effects and
// special-music switches, the music track by kind, and the names of voices and
// effects. A name becomes a file by appending ".mp3"; files are found through
// the resource search order. Main thread.
#pragma once

#include <string>

#include "session/ddz_project.h"   // CardsType

class AudioManager {
public:
    static AudioManager* getInstance();

    virtual bool getIsBgMusicOn() const { return m_isBgMusicOn; }
    virtual void setIsBgMusicOn(bool on) { m_isBgMusicOn = on; }
    virtual bool getIsEffectOn() const { return m_isEffectOn; }
    virtual void setIsEffectOn(bool on) { m_isEffectOn = on; }
    virtual bool getIsPlayBomb() const { return m_isPlayBomb; }
    virtual void setIsPlayBomb(bool on) { m_isPlayBomb = on; }

    // 0 the lobby's track "dt_bg" looped, 1 the table's "mg_bg" looped, 2 the
    // special music "special_exciting" once (not again while the flag is set).
    // Nothing while music is off; other kinds play nothing.
    void playBgSound(int kind);
    // The settings' "music on": playBgSound(kind) unless music already plays,
    // so a track that plays goes on instead of starting again.
    void playBgSoundIfSilent(int kind);
    // While the special flag is set: whether music plays, and with `restart`
    // the table's track comes back once the special music has ended. False
    // while the flag is clear.
    bool bgSoundIsPlaying(bool restart);
    void StopBgSound();
    void playEffect(const char* file);
    void StopEffect();

    // sex 1 the men's voice, anything else the women's.
    void playCardEffect(int sex, int value, CardsType type);
    // The voice name of a play, without ending; "Unknown" for a type, or a single
    // or pair value, outside the tables.
    std::string getVoice(int sex, int value, CardsType type);
    void playCallLordSound(int kind, int sex);
    void playCallDoubleSound(int kind, int sex);
    void PlaylittleCardSound(int sex, int count);
    void cardSound(int kind);
    void loseAndWinSound(int result);
    void goldSound();
    void timeDownSound();

    // Music and effects on, special flag clear, as at first use; tests.
    static void resetForTests();

    static AudioManager* _instance;

private:
    AudioManager() = default;
    ~AudioManager() {}
    void playNamed(const std::string& name);

    bool m_isBgMusicOn = true;
    bool m_isEffectOn = true;
    bool m_isPlayBomb = false;
};
