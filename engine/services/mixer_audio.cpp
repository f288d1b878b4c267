#include "services/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "services/log.h"

namespace eng {

namespace {

// The sound libraries below SDL (ALSA, the sound servers' clients) print
// their own complaints straight to standard error while SDL looks for a
// device; on a machine without one that is a screenful of noise. While the
// device is being opened, standard error goes to /dev/null; our own line
// says what came of it.
class QuietStderr {
public:
    QuietStderr() {
        if (std::getenv("DDZ_VERBOSE")) return;   // asked to see everything
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ < 0 || null < 0 || ::dup2(null, STDERR_FILENO) < 0) {
            if (saved_ >= 0) ::close(saved_);
            saved_ = -1;
        }
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

MixerAudioBackend::MixerAudioBackend() {
    std::string why;
    {
        QuietStderr quiet;
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
                why = SDL_GetError();
            else
                ownsAudioSubsystem_ = true;
        }
        if (why.empty()) {
            Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
            if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) == 0) {
                open_ = true;
            } else {
                why = Mix_GetError();
                Mix_Quit();
                if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
                ownsAudioSubsystem_ = false;
            }
        }
    }
    if (!open_) {
        logf(LogPriority::Warn, "audio", "no sound device (%s); the game plays silent", why.c_str());
        return;
    }
    Mix_AllocateChannels(16);
}

MixerAudioBackend::~MixerAudioBackend() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!open_) return silent_.playMusic(path, loop);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        logf(LogPriority::Warn, "audio", "music '%s' cannot be played: %s", path.c_str(), Mix_GetError());
        return;
    }
    // -1 loops for ever; 0 plays once.
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0)
        logf(LogPriority::Warn, "audio", "music '%s' does not start: %s", path.c_str(), Mix_GetError());
}

void MixerAudioBackend::stopMusic() {
    if (!open_) return silent_.stopMusic();
    Mix_HaltMusic();
}

void MixerAudioBackend::pauseMusic() {
    if (!open_) return silent_.pauseMusic();
    Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic() {
    if (!open_) return silent_.resumeMusic();
    Mix_ResumeMusic();
}

bool MixerAudioBackend::musicPlaying() const {
    if (!open_) return silent_.musicPlaying();
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

Mix_Chunk* MixerAudioBackend::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    // The file is closed here whatever the decoder made of it: handed over to
    // Mix_LoadWAV, a file it cannot read is never closed (SDL_mixer 2.6).
    Mix_Chunk* c = nullptr;
    if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
        c = Mix_LoadWAV_RW(rw, 0);
        SDL_RWclose(rw);
    }
    if (!c) logf(LogPriority::Warn, "audio", "effect '%s' cannot be played: %s", path.c_str(), Mix_GetError());
    chunks_[path] = c;
    return c;
}

int MixerAudioBackend::playEffect(const std::string& path, float pitch, float pan, float gain) {
    if (!open_) return silent_.playEffect(path, pitch, pan, gain);
    Mix_Chunk* c = chunk(path);
    if (!c) return 0;
    int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0) {
        logf(LogPriority::Debug, "audio", "no free channel for '%s'", path.c_str());
        return 0;
    }
    // Pitch has no mixer control; every caller plays at 1.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    float p = std::clamp(pan, -1.0f, 1.0f);
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(254 * (1 - std::max(0.0f, p)))),
                   static_cast<Uint8>(std::lround(254 * (1 + std::min(0.0f, p)))));
    return channel + 1;
}

void MixerAudioBackend::stopAllEffects() {
    if (!open_) return silent_.stopAllEffects();
    Mix_HaltChannel(-1);
}

}  // namespace eng
