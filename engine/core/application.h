// The application object and its life-cycle hooks. The host (desktop program,
// test) makes one subclass object and calls `launch` once, then forwards the
// background and foreground events.
//
// Default hooks: going to the background stops the frame loop and pauses the
// music, coming back resumes both. The audio service is not part of this
// folder; whoever owns it connects through `setMusicHooks`.
#pragma once

#include <functional>

namespace eng {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one live application, or null.
    static Application* current();

    // Set-up: design resolution, search paths, first scene. False means the app
    // could not start.
    virtual bool launch() = 0;
    virtual void enterBackground();
    virtual void enterForeground();

    // How the default hooks pause and resume the music (empty: nothing).
    static void setMusicHooks(std::function<void()> pause, std::function<void()> resume);
    static void pauseMusic();
    static void resumeMusic();
};

}  // namespace eng
