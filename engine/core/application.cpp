/*
 * Keeps track of the current application object and turns background and foreground events into
 * calls on the settings, the frame loop and the music. The music hooks are shared by all
 * application objects and may be empty.
 */
#include "core/application.h"

#include "services/settings_store.h"

#include "core/director.h"
#include "services/log.h"

namespace eng {

namespace {
Application* g_current = nullptr;
// A static inside a function is built on first use, so hooks can be set even while other static
// objects are being built.
std::function<void()>& pauseHook() {
    static std::function<void()> f;
    return f;
}
std::function<void()>& resumeHook() {
    static std::function<void()> f;
    return f;
}
}  // namespace

Application::Application() {
    if (g_current) logf(LogPriority::Warn, "app", "a second application object replaces the first");
    g_current = this;
}

Application::~Application() {
    // An object that has already been replaced must not clear the pointer to its successor.
    if (g_current == this) g_current = nullptr;
}

Application* Application::current() { return g_current; }

void Application::enterBackground() {
    // An app in the background may be ended without a word: what the settings
    // hold back is written now.
    SettingsStore::instance().flush();
    Director::instance().stopLoop();
    pauseMusic();
}

void Application::enterForeground() {
    Director::instance().resumeLoop();
    resumeMusic();
}

void Application::setMusicHooks(std::function<void()> pause, std::function<void()> resume) {
    pauseHook() = std::move(pause);
    resumeHook() = std::move(resume);
}

void Application::pauseMusic() {
    if (pauseHook()) pauseHook()();
}

void Application::resumeMusic() {
    if (resumeHook()) resumeHook()();
}

}  // namespace eng
