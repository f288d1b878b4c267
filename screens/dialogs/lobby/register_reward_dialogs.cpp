// The one step that puts the reward dialogs behind the lobby's buttons and
// into the reward refresh. The launch runs it once; tests run it too.
#include "screens/dialogs/lobby/reward_dialogs.h"
#include "screens/lobby/main_scene.h"

namespace reward_dialogs {
bool refreshAfterVideo(int id);
void refreshCoins();
}

void registerRewardDialogs() {
    MainScene::Links& links = MainScene::links();
    links.signIn = [](int day, bool flag, MainScene::Callback cb) { LoginDialog::Show(day, flag, std::move(cb)); };
    links.missions = [](MainScene::Callback cb) { MissionDialog::Show(std::move(cb)); };
    links.wheel = [](MainScene::Callback cb) { TurnRaffleDialog::Show(std::move(cb)); };
    links.savingsPot = [](MainScene::Callback cb) { SaveMoneyDialog::Show(std::move(cb)); };

    Dialog::RewardScreens& hooks = Dialog::rewardScreens();
    hooks.redrawSavingsPot = &SaveMoneyDialog::doInitProStatus;
    hooks.resetWheelButtons = &TurnRaffleDialog::doInitBtnStatus;
    hooks.spinWheel = &TurnRaffleDialog::doRotateTable;
    hooks.showMission = &reward_dialogs::refreshAfterVideo;
    hooks.showMissionCoins = &reward_dialogs::refreshCoins;
}
