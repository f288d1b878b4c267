// The one step that puts the reward dialogs behind the lobby's buttons and
// into the reward refresh. The launch runs it once; tests run it too.
#include <algorithm>

#include "core/director.h"
#include "screens/dialogs/lobby/reward_dialogs.h"
#include "screens/lobby/main_scene.h"

namespace reward_dialogs {
// Both are defined at the end of mission_dialog.cpp and declared only here, so the signatures must
// be kept the same in both places.
bool refreshAfterVideo(int id);
void refreshCoins();

void fitWidth(eng::Node* background, float left, float right) {
    if (!background) return;
    constexpr float kMargin = 8;
    const float vw = eng::Director::instance().visibleSize().width;
    const float half = background->contentSize().width / 2;
    const float cx = background->positionX();
    float s = background->scale();
    // Each side is limited by its distance from the centre, and a side that doesn't reach past the
    // centre is skipped, which also avoids dividing by zero. With width 600, centre 480, right 860
    // and a 960 view, the right side allows 472 / 560 = 0.84; std::min means the scale never
    // grows.
    if (half - left > 0) s = std::min(s, (cx - kMargin) / (half - left));
    if (right - half > 0) s = std::min(s, (vw - kMargin - cx) / (right - half));
    if (s > 0) background->setScale(s);
}
}  // namespace reward_dialogs

void registerRewardDialogs() {
    MainScene::Links& links = MainScene::links();
    links.signIn = [](int day, bool flag, MainScene::Callback cb) { LoginDialog::Show(day, flag, std::move(cb)); };
    links.missions = [](MainScene::Callback cb) { MissionDialog::Show(std::move(cb)); };
    links.wheel = [](MainScene::Callback cb) { TurnRaffleDialog::Show(std::move(cb)); };
    links.savingsPot = [](MainScene::Callback cb) { SaveMoneyDialog::Show(std::move(cb)); };

    Dialog::RewardScreens& hooks = Dialog::rewardScreens();
    // Redraws only when the dialog is on screen, so this hook may run at any time.
    hooks.redrawSavingsPot = &SaveMoneyDialog::doInitProStatus;
    hooks.resetWheelButtons = &TurnRaffleDialog::doInitBtnStatus;
    hooks.spinWheel = &TurnRaffleDialog::doRotateTable;
    hooks.showMission = &reward_dialogs::refreshAfterVideo;
    hooks.showMissionCoins = &reward_dialogs::refreshCoins;
}
