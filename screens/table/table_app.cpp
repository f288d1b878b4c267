/*
 * Starts the program directly on a table. launch sets up the director first, then the resource
 * root and the atlases, then the logic and the services, and runs the scene last, so the scene is
 * built on a finished setup. An atlas that does not load, or a player record that does not open,
 * is only logged and the start goes on. The atlas list and its loader are static, so they work
 * without an application object.
 */
#include "screens/table/table_app.h"

#include "core/director.h"
#include "platform/file_utils.h"
#include "screens/dialogs/card_type_sel.h"
#include "screens/dialogs/ending_over.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"
#include "screens/services/words.h"
#include "screens/table/game_scene.h"
#include "services/log.h"
#include "session/ddz_project.h"
#include "textures/frame_cache.h"

namespace {
constexpr const char* kTag = "TableApp";
}

TableApp::TableApp(std::string resourceRoot, int modeOrLevel)
    : resourceRoot_(std::move(resourceRoot)), modeOrLevel_(modeOrLevel) {}

const std::vector<std::string>& TableApp::tableAtlases() {
    // The table's own pictures, the play animations and the dialogs the table
    // opens (settlement, leave confirmation, reading chooser, card counter, the
    // endgame result, tips pack and solution guide).
    static const std::vector<std::string> atlases = {
        "cards.plist",    "laizi.plist",      "play.plist",       "hosting.plist",  "holecards.plist",
        "endgame.plist",  "endpack.plist",    "gameover.plist",   "returnhall.plist", "bombAni.plist",
        "rocket.plist",   "plane.plist",      "doubleshun.plist", "singleshun.plist", "perverse.plist",
        "notecard.plist"};
    return atlases;
}

int TableApp::loadTableResources() {
    // The atlas names carry no folder, so the search paths have to be set before the loop asks for
    // the first one.
    eng::FileUtils::instance().setSearchPaths({"ui", "raw", "sound/boy", "sound", "sound/grils"});
    int missing = 0;
    for (const std::string& atlas : tableAtlases()) {
        // A failed atlas is counted and the loop goes on, so one missing list does not keep the
        // others from loading.
        if (eng::FrameCache::instance().addFramesFromFile(atlas)) continue;
        eng::logf(eng::LogPriority::Warn, kTag, "the atlas %s did not load", atlas.c_str());
        ++missing;
    }
    return missing;
}

bool TableApp::launch() {
    eng::Director& director = eng::Director::instance();
    director.setSurfaceAttributes({});
    director.setFrameInterval(1.0 / 60.0);
    director.setDesignResolution(960, 640, eng::ResolutionPolicy::FixedWidth);
    eng::FileUtils& files = eng::FileUtils::instance();
    // The root has to be in place before the atlases are looked up.
    if (!resourceRoot_.empty()) files.setResourceRoot(resourceRoot_);
    loadTableResources();
    if (ddzProject::Init(files.writableDir().c_str()) == DDZ_FAIL)
        eng::logf(eng::LogPriority::Warn, kTag, "the player record could not be opened; nothing will be saved");
    UseName::InitPlayerName();
    PersonData::getInstance()->init();
    JniCallCplus::install();
    CardTypeSel::registerWithTable();
    EndingOver::registerAtTable();
    director.runWithScene(GameScene::createScene(modeOrLevel_));
    return true;
}
