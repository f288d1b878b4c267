/*
 * Brings the program up in one pass whose steps build on each other. The surface, frame rate and
 * resource paths come first, then the game logic on the writable folder, then the services and
 * dialogs that hook themselves in, and the first scene at the end. A logic start that fails is
 * only logged, so the launch goes on and still reports success.
 */
#include "screens/app/game_app.h"

#include <cstring>
#include <memory>

#include "core/director.h"
#include "platform/file_utils.h"
#include "screens/app/loading.h"
#include "screens/dialogs/card_type_sel.h"
#include "screens/dialogs/dormant/shop_dialog.h"
#include "screens/dialogs/ending_over.h"
#include "screens/dialogs/set_dialog.h"
#include "screens/dialogs/lobby/reward_dialogs.h"
#include "screens/lobby/main_scene.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"
#include "screens/services/save_notice.h"
#include "screens/services/words.h"
#include "services/log.h"
#include "session/ddz_project.h"

namespace {
constexpr const char* kTag = "GameApp";
}

GameApp::GameApp(std::string resourceRoot) : resourceRoot_(std::move(resourceRoot)) {}

bool GameApp::launch() {
    eng::Director& director = eng::Director::instance();
    director.setSurfaceAttributes({8, 8, 8, 8, 24, 8});
    director.setFrameInterval(1.0 / 60.0);
    // Resources are made for the design size, so the content scale stays 1.
    director.setDesignResolution(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::FixedWidth);
    eng::FileUtils& files = eng::FileUtils::instance();
    if (!resourceRoot_.empty()) files.setResourceRoot(resourceRoot_);
    files.setSearchPaths({"ui", "raw", "sound/boy", "sound", "sound/grils"});

    // The logic takes a writable copy of the folder's path.
    const std::string& dir = files.writableDir();
    // The extra byte is for the terminating zero, which the copy below takes along: a folder path
    // of 20 characters needs 21 bytes.
    auto path = std::make_unique<char[]>(dir.size() + 1);
    std::memcpy(path.get(), dir.c_str(), dir.size() + 1);
    if (ddzProject::Init(path.get()) == DDZ_FAIL)
        eng::logf(eng::LogPriority::Warn, kTag, "the player record cannot be saved in %s now", path.get());
    path.reset();
    save_notice::Reset();
    save_notice::Tell();

    UseName::InitPlayerName();
    PersonData::getInstance()->init();
    JniCallCplus::install();
    MainScene::registerHooks();
    registerSettingsAndProfileDialogs();
    CardTypeSel::registerWithTable();
    EndingOver::registerAtTable();
    registerRewardDialogs();
    registerShopHelpFortuneDialogs();

    // Comes last, so that the hooks above are in place before the first scene, and the lobby after
    // it, can call on them.
    director.runWithScene(Loading::createScene());
    return true;
}
