// The settings dialog and the profile page in the slots of the lobby and the
// table that open them.
#include "screens/dialogs/person_info_dialog.h"
#include "screens/dialogs/set_dialog.h"
#include "screens/lobby/main_scene.h"
#include "screens/table/game_scene.h"

void registerSettingsAndProfileDialogs() {
    MainScene::links().settings = [](bool fromLobby, MainScene::Callback cb) { SetDialog::Show(fromLobby, std::move(cb)); };
    MainScene::links().profile = [](MainScene::Callback cb) { PersonInfoDialog::Show(std::move(cb)); };
    GameScene::links().settingsDialog = [](bool fromLobby, GameScene::Callback cb) {
        SetDialog::Show(fromLobby, std::move(cb));
    };
}
