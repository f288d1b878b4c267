// Real sound through SDL2_mixer: the music channel and effects on the mixer's
// channels. Files (MP3, OGG, WAV, ...) are loaded by their paths as Audio hands
// them over; effects are decoded once and kept.
//
// Without an audio device the backend stays silent and answers like the
// SilentAudioBackend (music "plays" until stopped or paused), with one log
// line; a file the mixer cannot read is silent with a log line too. Nothing
// here is ever an error for the game. Main thread.
#pragma once

#include <map>
#include <string>

#include "services/audio.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace eng {

class MixerAudioBackend : public AudioBackend {
public:
    // Opens the default audio device (44.1 kHz stereo).
    MixerAudioBackend();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    // Whether a device was opened (false: silent).
    bool hasDevice() const { return open_; }

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool musicPlaying() const override;
    int playEffect(const std::string& path, float pitch, float pan, float gain) override;
    void stopAllEffects() override;

private:
    Mix_Chunk* chunk(const std::string& path);

    bool open_ = false;
    bool ownsAudioSubsystem_ = false;
    SilentAudioBackend silent_;
    _Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;   // null: could not be read
};

}  // namespace eng
