/*
 * Keeps the state that dialogs share: one countdown, one callback slot and one record of the
 * rewarded video being awaited. A press on a button set up by `makeVideoButton` goes through
 * `askVideo`, which fills that record and calls the host; `videoAnswered` empties it when an
 * answer of the same type arrives, and `RefreshGoldCount` then updates whichever dialog the reward
 * type belongs to. Screens are found by layer name on the running scene or reached through the
 * hooks, so a closed dialog or an unregistered hook is passed over.
 */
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
std::deque<int> Dialog::pendingMissionIds;
int Dialog::keptWheelSpins = 0;

namespace {

// The video asked last and not answered yet: its type, the dialog that asked
// (the wait ends when it goes) and the button to enable again.
struct AwaitedVideo {
    bool asked = false;
    int type = 0;
    eng::WeakRef<eng::Node> dialog;
    eng::WeakRef<eng::Button> button;
};
AwaitedVideo& awaited() {
    static AwaitedVideo a;
    return a;
}

// The top node under the scene that `node` is on: the dialog's layer.
eng::Node* dialogRoot(eng::Node* node) {
    while (node && node->parent() && !dynamic_cast<eng::Scene*>(node->parent())) node = node->parent();
    // A node on no scene gives its topmost ancestor, and null stays null.
    return node;
}

constexpr const char* kTag = "Dialog";

// A dialog in its close animation has given up its layer name, so it already counts as closed
// here.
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

// `dt` is ignored: each call counts as one second, so the pace is the caller's. The count falls
// even when the label has gone.
void Dialog::timeReduce(float /*dt*/) {
    nTime -= 1;
    if (eng::Label* digits = pAlarmClockLB.get())
        digits->setText(screens::CharMapNumber(nTime, digits->charMap().first));
}

// More than a query: it also drops a wait whose dialog has gone. `askVideo` calls it first, so a
// stale record can't block the next ask.
bool Dialog::videoAwaited() {
    AwaitedVideo& a = awaited();
    if (!a.asked) return false;
    eng::Node* dialog = a.dialog.get();
    if (!dialog || !dialog->isRunning()) {
        // The dialog went before the answer: the wait ends with it.
        a = {};
        return false;
    }
    return true;
}

bool Dialog::askVideo(int rewardType, int count, eng::Node* from) {
    if (videoAwaited()) {
        eng::logf(eng::LogPriority::Debug, kTag, "video %d already asked for: press ignored", awaited().type);
        return false;
    }
    AwaitedVideo& a = awaited();
    a.asked = true;
    a.type = rewardType;
    // `from` must be on the running scene. With null or a detached node, the next `videoAwaited`
    // call finds no running dialog and ends the wait.
    a.dialog = dialogRoot(from);
    // Forget the button of an earlier ask, or this answer would enable it.
    a.button.reset();
    ShowAdVideo(rewardType, count);
    return true;
}

void Dialog::videoAnswered(int rewardType) {
    AwaitedVideo& a = awaited();
    // An answer of another type leaves the wait alone: while 5 is awaited, an answer of 2 changes
    // nothing here.
    if (!a.asked || a.type != rewardType) return;
    eng::Button* button = a.button.get();
    a = {};
    if (button) button->setEnabled(true);
}

void Dialog::makeVideoButton(eng::Button* button, int rewardType, std::function<int()> count,
                             std::function<bool()> beforeAsk) {
    if (!button) return;
    button->addTouchEventListener([rewardType, count = std::move(count), beforeAsk = std::move(beforeAsk)](
                                      eng::Widget* sender, eng::TouchPhase phase) {
        if (phase != eng::TouchPhase::Ended) return;
        auto* self = dynamic_cast<eng::Button*>(sender);
        // Checked before `beforeAsk`, whose effects must not happen for a press that can't ask.
        if (!self || !self->isEnabled() || videoAwaited()) return;
        if (beforeAsk && !beforeAsk()) return;
        // `count` is read after `beforeAsk` has run, so it sees what that changed; without a
        // `count` the ask is for 0.
        if (!askVideo(rewardType, count ? count() : 0, self)) return;
        // Set only now, because `askVideo` resets this handle.
        awaited().button = self;
        self->setEnabled(false);
    });
}

void Dialog::RefreshGoldCount(int rewardType, int credited, bool toast) {
    RewardScreens& hooks = rewardScreens();
    // A case that breaks goes on to the toast; one that returns skips it.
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
        // Only the redraw needs the dialog on screen; the pot has been reduced either way.
        if (onRunningScene("savemoneylayer") && hooks.redrawSavingsPot) hooks.redrawSavingsPot();
        break;
    case 4:
        // Stamped before the wheel is looked up, so a kept spin counts as well.
        PersonData::getInstance()->setTurnRaffleTime();
        if (!onRunningScene("turnrafflelayer")) {
            // The player watched the video: the spin waits for the wheel.
            ++keptWheelSpins;
            eng::logf(eng::LogPriority::Debug, kTag, "wheel answer after the wheel closed: spin kept");
            return;
        }
        if (hooks.resetWheelButtons) hooks.resetWheelButtons();
        if (hooks.spinWheel) hooks.spinWheel();
        break;
    case 5: {
        int id = 0;
        // Taken out even when the page is closed, to keep the queue in step with the answers. With
        // 12 and 15 waiting, this answer takes 12 and the next takes 15; an empty queue leaves id
        // 0, which shows no mission.
        if (!pendingMissionIds.empty()) {
            id = pendingMissionIds.front();
            pendingMissionIds.pop_front();
        }
        if (onRunningScene("missonlayer")) {
            if (id != 0 && hooks.showMission) hooks.showMission(id);
            // The bonus is in the coins whichever mission it was for.
            if (hooks.showMissionCoins) hooks.showMissionCoins();
        }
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
    pendingMissionIds.clear();
    keptWheelSpins = 0;
    awaited() = {};
}
