// Where the game reaches the shop, help and fortune-god dialogs: the lobby's
// fortune-god timer writes the collector's time.
#include "screens/dialogs/dormant/csy_dialog.h"
#include "screens/dialogs/dormant/shop_dialog.h"
#include "screens/lobby/main_scene.h"

void registerShopHelpFortuneDialogs() {
    MainScene::links().fortuneTime = [](const std::string& text, int ready) { CsyDialog::changeTime(text, ready); };
}
