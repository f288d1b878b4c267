/*
 * Turns the game's requests for music and effects into calls on a replaceable backend. Audio
 * resolves the file name first, then fetches the current backend and calls it with the full path,
 * so backends never see an unresolved name from it. The two backends here make no sound: one only
 * keeps enough state to answer whether music plays, the other also logs its calls under a mutex,
 * so that they can be read from another thread.
 */
#include "services/audio.h"

#include "platform/file_utils.h"
#include "services/log.h"

namespace eng {

// --- silent backend ------------------------------------------------------

void SilentAudioBackend::playMusic(const std::string&, bool) {
    // The loop flag is ignored: even a one-shot counts as playing until it is stopped or paused.
    started_ = true;
    paused_ = false;
}
void SilentAudioBackend::stopMusic() {
    started_ = false;
    paused_ = false;
}
void SilentAudioBackend::pauseMusic() {
    // A pause with nothing started is ignored, so it cannot make music that starts later begin
    // paused.
    if (started_) paused_ = true;
}
void SilentAudioBackend::resumeMusic() {
    paused_ = false;
}
bool SilentAudioBackend::musicPlaying() const {
    return started_ && !paused_;
}
int SilentAudioBackend::playEffect(const std::string&, float, float, float) {
    // Ids start at 1, which keeps 0 free to mean that no effect was started.
    return nextEffect_++;
}
void SilentAudioBackend::stopAllEffects() {}

// --- recording backend ---------------------------------------------------

namespace {
// Fields that an operation does not use keep their defaults, so a StopMusic entry has an empty
// path and zero pitch, pan and gain.
RecordingAudioBackend::Call makeCall(RecordingAudioBackend::Op op, const std::string& path = "",
                                     bool loop = false) {
    RecordingAudioBackend::Call c;
    c.op = op;
    c.path = path;
    c.loop = loop;
    return c;
}
}  // namespace

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(makeCall(Op::PlayMusic, path, loop));
    // Path and loop flag describe the last track started. Stopping or finishing it does not clear
    // them.
    musicPath_ = path;
    loop_ = loop;
    playing_ = true;
    paused_ = false;
}

void RecordingAudioBackend::stopMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(makeCall(Op::StopMusic));
    // Stopped, not released: resume does not restart it, play does.
    playing_ = false;
    paused_ = false;
}

void RecordingAudioBackend::pauseMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The call is recorded even when nothing plays; only the channel's state ignores it.
    calls_.push_back(makeCall(Op::PauseMusic));
    if (playing_) paused_ = true;
}

void RecordingAudioBackend::resumeMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(makeCall(Op::ResumeMusic));
    paused_ = false;
}

bool RecordingAudioBackend::musicPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return playing_ && !paused_;
}

int RecordingAudioBackend::playEffect(const std::string& path, float pitch, float pan, float gain) {
    std::lock_guard<std::mutex> lock(mutex_);
    int id = nextEffect_++;
    Call c = makeCall(Op::PlayEffect, path);
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    c.effectId = id;
    calls_.push_back(c);
    return id;
}

void RecordingAudioBackend::stopAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(makeCall(Op::StopAllEffects));
}

void RecordingAudioBackend::finishMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A looped track has no end, so nothing changes for it. This is an event of the modelled
    // channel and not a request, so it is not added to the calls.
    if (!loop_) {
        playing_ = false;
        paused_ = false;
    }
}

std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

void RecordingAudioBackend::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Forgets the history only: the music state stays and effect ids go on. After three effects
    // and a clear, the next id is 4.
    calls_.clear();
}

std::string RecordingAudioBackend::musicPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicPath_;
}

bool RecordingAudioBackend::musicLooping() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loop_;
}

bool RecordingAudioBackend::musicPaused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paused_;
}

// Derived from the recorded calls, so clearCalls empties this list too.
std::vector<std::string> RecordingAudioBackend::effectPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const Call& c : calls_) {
        if (c.op == Op::PlayEffect) out.push_back(c.path);
    }
    return out;
}

// --- front ---------------------------------------------------------------

Audio::Audio() : backend_(std::make_shared<SilentAudioBackend>()) {}

Audio& Audio::instance() {
    static Audio a;
    return a;
}

void Audio::setBackend(std::shared_ptr<AudioBackend> backend) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The old backend is released without being told to stop, and its music is not started again
    // on the new one.
    backend_ = backend ? std::move(backend) : std::make_shared<SilentAudioBackend>();
}

std::shared_ptr<AudioBackend> Audio::backend() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Hands out a shared pointer so that callers use the backend after the lock is gone. It stays
    // alive through their call even if setBackend replaces it meanwhile.
    return backend_;
}

void Audio::playMusic(const std::string& file, bool loop) {
    std::string path = FileUtils::instance().fullPath(file);
    auto b = backend();
    if (path.empty()) {
        logf(LogPriority::Warn, "audio", "music file not found: %s", file.c_str());
        // The track that played before must not run on in place of the missing one.
        b->stopMusic();
        return;
    }
    b->playMusic(path, loop);
}

void Audio::stopMusic() { backend()->stopMusic(); }
void Audio::pauseMusic() { backend()->pauseMusic(); }
void Audio::resumeMusic() { backend()->resumeMusic(); }
bool Audio::isMusicPlaying() const { return backend()->musicPlaying(); }

int Audio::playEffect(const std::string& file) {
    std::string path = FileUtils::instance().fullPath(file);
    if (path.empty()) {
        logf(LogPriority::Warn, "audio", "effect file not found: %s", file.c_str());
        // The backend is not asked at all, so a recording backend shows no entry for a missing
        // effect.
        return 0;
    }
    return backend()->playEffect(path, 1.0f, 0.0f, 1.0f);
}

void Audio::stopAllEffects() { backend()->stopAllEffects(); }

}  // namespace eng
