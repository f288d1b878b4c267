// Sound: one background-music channel and effects played once.
//
// The game talks to Audio, which resolves file names through FileUtils' search
// paths and keeps a missing file silent (with a log line). Audio hands resolved
// paths to an AudioBackend: a silent one by default, a recording one in tests,
// a mixer-backed one in the desktop host.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `path` on the music channel, replacing what plays there.
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True while music is audible: started, not paused, not stopped, and (for a
    // one-shot) not yet at its end.
    virtual bool musicPlaying() const = 0;

    // Plays an effect once; answers an id (0 when it could not be started).
    virtual int playEffect(const std::string& path, float pitch, float pan, float gain) = 0;
    virtual void stopAllEffects() = 0;
};

// Plays nothing; music "plays" from start until stopped or paused like a
// looped track, so callers see consistent answers.
class SilentAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool musicPlaying() const override;
    int playEffect(const std::string& path, float pitch, float pan, float gain) override;
    void stopAllEffects() override;

private:
    bool started_ = false;
    bool paused_ = false;
    int nextEffect_ = 1;
};

// Keeps every call for tests to read back and models the music channel; a test
// says when the current track reached its end with finishMusic().
class RecordingAudioBackend : public AudioBackend {
public:
    enum class Op { PlayMusic, StopMusic, PauseMusic, ResumeMusic, PlayEffect, StopAllEffects };
    struct Call {
        Op op = Op::PlayMusic;
        std::string path;     // PlayMusic, PlayEffect
        bool loop = false;    // PlayMusic
        float pitch = 0, pan = 0, gain = 0;   // PlayEffect
        int effectId = 0;     // PlayEffect
    };

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool musicPlaying() const override;
    int playEffect(const std::string& path, float pitch, float pan, float gain) override;
    void stopAllEffects() override;

    // The current track reached its end: a one-shot stops, a looped one goes on.
    void finishMusic();

    std::vector<Call> calls() const;
    void clearCalls();
    std::string musicPath() const;        // "" when nothing is loaded
    bool musicLooping() const;
    bool musicPaused() const;
    std::vector<std::string> effectPaths() const;   // every effect started, in order

private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::string musicPath_;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    int nextEffect_ = 1;
};

class Audio {
public:
    static Audio& instance();

    // Replaces the backend (nullptr restores the silent one). The backend is
    // shared so a test can keep its recording backend to read it.
    void setBackend(std::shared_ptr<AudioBackend> backend);
    std::shared_ptr<AudioBackend> backend() const;

    // A missing file stops the music that played and leaves the channel silent.
    void playMusic(const std::string& file, bool loop);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const;

    // Once, at pitch 1, pan 0, gain 1. Answers the effect id, 0 when silent.
    int playEffect(const std::string& file);
    void stopAllEffects();

private:
    Audio();
    mutable std::mutex mutex_;
    std::shared_ptr<AudioBackend> backend_;
};

}  // namespace eng
