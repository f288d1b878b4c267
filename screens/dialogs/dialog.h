// The base of every dialog class. Dialog classes are sets of static functions
// over this base and are never instantiated: their `Show` builds plain engine
// layers on the running scene (see dialog_frame.h). Here is what all dialogs
// share: the settlement countdown, the one callback slot, and the refresh that
// updates the dialog which asked for a rewarded video once the host answered.
// Main thread.
#pragma once

#include <functional>

#include "nodes/scene.h"
#include "sprites/sprite.h"
#include "text/label.h"

class Dialog : public eng::ColourLayer {
public:
    // A dialog callback; dialogs always call it with null.
    using Callback = std::function<void(eng::Node*)>;

    // The settlement countdown: seconds left, the clock picture and its digits
    // (a character-map label). The picture and label are weak handles: once
    // their dialog has gone, a late tick changes nothing.
    static int nTime;
    static eng::WeakRef<eng::Sprite> pAlarmClockSP;
    static eng::WeakRef<eng::Label> pAlarmClockLB;
    // The one shared callback slot; empty at start.
    static Callback sharedCallback;
    // The mission whose bonus video was asked for (0 none), set by the mission
    // dialog before it asks; the mission-bonus answer refreshes that mission's
    // chain and clears it.
    static int pendingMissionId;

    // Calls the slot with null when it holds a callable.
    static void doCallback();
    // One countdown tick: nTime falls by one and the digits show it.
    static void timeReduce(float dt);

    // The screen side of a rewarded-video answer, after the answer credited
    // `credited` coins (types 1, 2, 3, 5, 6). Type 2 hides the sign-in claim
    // buttons, 3 takes the credited amount out of the savings pot and redraws
    // the pot dialog, 4 stamps the wheel time, resets the wheel's buttons and
    // spins it, 5 adds the next mission of the pending mission's chain, 6 hides
    // the settlement's video button. Types 2, 4 and 6 do nothing more, toast
    // included, when their dialog is not on the running scene; 5 leaves the
    // list alone then. The success toast follows unless `toast` is false (a
    // refused credit).
    static void RefreshGoldCount(int rewardType, int credited = 0, bool toast = true);

    // What the refresh asks of screens built in other units; each is empty until
    // that screen registers it, and an empty one is skipped.
    struct RewardScreens {
        std::function<void()> redrawSavingsPot;        // SaveMoneyDialog::doInitProStatus
        std::function<void()> resetWheelButtons;       // TurnRaffleDialog::doInitBtnStatus
        std::function<void()> spinWheel;               // TurnRaffleDialog::doRotateTable
        std::function<bool(int)> showMission;          // MissionDialog::ShowMission
        std::function<void(int)> refreshLobbyCoins;    // MainScene::RefreshGoldCount
    };
    static RewardScreens& rewardScreens();
    // The lobby's coin label after an answer (MainScene::RefreshGoldCount).
    static void refreshLobbyCoins(int rewardType);

    // Clears the statics above (the hooks stay); tests.
    static void resetStatics();

    static constexpr const char* kRewardToast = "视频奖励领取成功!";

protected:
    ~Dialog() override;
};
