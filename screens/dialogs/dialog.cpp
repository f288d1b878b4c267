#include "screens/dialogs/dialog.h"

#include "core/director.h"
#include "screens/services/char_map_text.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"
#include "services/log.h"

int Dialog::nTime = 0;
eng::WeakRef<eng::Sprite> Dialog::pAlarmClockSP;
eng::WeakRef<eng::Label> Dialog::pAlarmClockLB;
Dialog::Callback Dialog::sharedCallback;
int Dialog::pendingMissionId = 0;

namespace {

constexpr const char* kTag = "Dialog";

eng::Node* onRunningScene(const char* name) {
    eng::Scene* scene = eng::Director::instance().runningScene();
    return scene ? scene->childByName(name) : nullptr;
}

void hideChild(eng::Node* parent, const char* name) {
    if (!parent) return;
    if (eng::Node* n = parent->childByName(name)) n->setVisible(false);
}

}  // namespace

Dialog::~Dialog() = default;

Dialog::RewardScreens& Dialog::rewardScreens() {
    static RewardScreens hooks;
    return hooks;
}

void Dialog::doCallback() {
    if (sharedCallback) sharedCallback(nullptr);
}

void Dialog::timeReduce(float /*dt*/) {
    nTime -= 1;
    if (eng::Label* digits = pAlarmClockLB.get())
        digits->setText(screens::CharMapNumber(nTime, digits->charMap().first));
}

void Dialog::RefreshGoldCount(int rewardType, int credited, bool toast) {
    RewardScreens& hooks = rewardScreens();
    switch (rewardType) {
    case 1: break;
    case 2: {
        eng::Node* layer = onRunningScene("loginlayer");
        if (!layer) return;
        eng::Node* bg = layer->childByName("loginbg");
        hideChild(bg, "mrdlBtn");
        hideChild(bg, "zclqBtn");
        break;
    }
    case 3:
        // The answer has paid the pot it carried; take that much out, once.
        PersonData::getInstance()->reduceCurSaveGoldCount(credited);
        if (onRunningScene("savemoneylayer") && hooks.redrawSavingsPot) hooks.redrawSavingsPot();
        break;
    case 4:
        PersonData::getInstance()->setTurnRaffleTime();
        if (!onRunningScene("turnrafflelayer")) {
            eng::logf(eng::LogPriority::Debug, kTag, "wheel answer after the wheel closed: no spin");
            return;
        }
        if (hooks.resetWheelButtons) hooks.resetWheelButtons();
        if (hooks.spinWheel) hooks.spinWheel();
        break;
    case 5: {
        int id = pendingMissionId;
        pendingMissionId = 0;
        if (id != 0 && onRunningScene("missonlayer") && hooks.showMission) hooks.showMission(id);
        break;
    }
    case 6: {
        eng::Node* layer = onRunningScene("detaillayer");
        if (!layer) return;
        hideChild(layer, "DetialjlBtn");
        break;
    }
    default: break;
    }
    if (toast) CallShowToast(kRewardToast);
}

void Dialog::refreshLobbyCoins(int rewardType) {
    if (rewardScreens().refreshLobbyCoins) rewardScreens().refreshLobbyCoins(rewardType);
}

void Dialog::resetStatics() {
    nTime = 0;
    pAlarmClockSP.reset();
    pAlarmClockLB.reset();
    sharedCallback = nullptr;
    pendingMissionId = 0;
}
