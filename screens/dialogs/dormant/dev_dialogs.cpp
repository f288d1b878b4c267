/*
 * Starts the game directly on the lobby with one chosen dialog on top. find and usage read the
 * table that entries() returns: the first turns a name into an entry, the second lists them all as
 * text. DialogApp::launch then runs the normal launch, loads the atlases, builds the lobby and
 * queues the entry's opener on it.
 */
#include "screens/dialogs/dormant/dev_dialogs.h"

#include "actions/actions.h"
#include "core/director.h"
#include "screens/app/loading.h"
#include "screens/lobby/main_scene.h"
#include "services/log.h"
#include "textures/frame_cache.h"

namespace dev_dialogs {

const Entry* find(const std::string& name) {
    for (const Entry& e : entries())
        if (name == e.name) return &e;
    return nullptr;
}

std::string usage() {
    std::string text;
    for (const Entry& e : entries()) {
        std::string name = e.name;
        // Pads short names so that the descriptions line up: "csy" gets 13 spaces. The test
        // matters because resize would cut a longer name.
        if (name.size() < 16) name.resize(16, ' ');
        text += "    " + name + e.what + "\n";
    }
    return text;
}

}  // namespace dev_dialogs

namespace {
constexpr const char* kTag = "DialogApp";
}

// The entry is kept by reference, so it must outlive the app; those from find do, as they live in
// a static table.
DialogApp::DialogApp(std::string resourceRoot, const dev_dialogs::Entry& entry)
    : GameApp(std::move(resourceRoot)), entry_(entry) {}

bool DialogApp::launch() {
    if (!GameApp::launch()) return false;
    // Everything the loading page would load, now.
    eng::FrameCache& frames = eng::FrameCache::instance();
    if (!frames.addFramesFromFile("loading.plist")) eng::logf(eng::LogPriority::Warn, kTag, "loading.plist did not load");
    for (const std::string& atlas : Loading::atlasNames())
        if (!frames.addFramesFromFile(atlas + ".plist"))
            eng::logf(eng::LogPriority::Warn, kTag, "the atlas %s did not load", atlas.c_str());
    eng::Scene* lobby = MainScene::createScene();
    // Opened once the lobby is the running scene.
    const std::function<void()> open = entry_.open;
    const std::string name = entry_.name;
    // Run as an action because dialogs look up the running scene, which the lobby becomes only
    // through replaceScene below.
    lobby->runAction(eng::call([open, name] {
        eng::logf(eng::LogPriority::Info, kTag, "--dialog %s", name.c_str());
        open();
    }));
    eng::Director::instance().replaceScene(lobby);
    return true;
}
