// The base of every dialog class. Dialog classes are sets of static functions
// over this base and are never instantiated: their `Show` builds plain engine
// layers on the running scene (see dialog_frame.h). Here is what all dialogs
// share: the settlement countdown, the one callback slot, the one-video-at-a-
// time guard of every video button, and the refresh that updates the dialog
// which asked for a rewarded video once the host answered. The open flag of
// each dialog class is bound to its layer by the frame (dialog_frame.h).
// Main thread.
#pragma once

#include <deque>
#include <functional>

#include "widgets/button.h"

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
    // The missions whose bonus videos were asked for, oldest first, put in by
    // the mission page before it asks; each mission-bonus answer takes the
    // oldest out and refreshes its chain. The page empties it when it goes
    // (a page opened again is built from the logic's state).
    static std::deque<int> pendingMissionIds;
    // Wheel-spin answers that came while the wheel was closed: each is a spin
    // the player has watched a video for, run when the wheel opens again.
    static int keptWheelSpins;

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
    // included, when their dialog is not on the running scene (4 keeps its
    // spin for the wheel's next opening); 5 leaves the list alone then. The success toast follows unless `toast` is false (a
    // refused credit).
    static void RefreshGoldCount(int rewardType, int credited = 0, bool toast = true);

    // What the refresh asks of screens built in other units; each is empty until
    // that screen registers it, and an empty one is skipped.
    struct RewardScreens {
        std::function<void()> redrawSavingsPot;        // SaveMoneyDialog::doInitProStatus
        std::function<void()> resetWheelButtons;       // TurnRaffleDialog::doInitBtnStatus
        std::function<void()> spinWheel;               // TurnRaffleDialog::doRotateTable
        std::function<bool(int)> showMission;          // MissionDialog::ShowMission
        std::function<void()> showMissionCoins;        // the mission page's coin label
        std::function<void(int)> refreshLobbyCoins;    // MainScene::RefreshGoldCount
    };
    static RewardScreens& rewardScreens();
    // The lobby's coin label after an answer (MainScene::RefreshGoldCount).
    static void refreshLobbyCoins(int rewardType);

    // ---- one rewarded video at a time ----
    // A video is asked for once and paid once: while the host has not answered
    // the video asked last, no video button of any dialog asks for another (a
    // double click, or three presses, watch one video and credit it once).
    // The wait ends with the answer of the type asked, or when the dialog that
    // asked has gone (a video broken off is never answered; the next dialog can
    // ask again). An answer that arrives after its dialog has gone is still
    // credited, once, by the reward dispatch.
    //
    // The one call a video dialog makes for its button: `button` (made by
    // dialog_frame::makeButton with no action, or any button) asks, on release,
    // for a video of `rewardType` paying `count()` (read at the press); it is
    // disabled -- it ignores presses -- while its video is awaited and enabled
    // again by the answer, unless the answer's refresh hid or removed it.
    // `beforeAsk` runs just before a real ask (for example to claim what the
    // video adds to, or to remember which mission asked) and may call it off by
    // answering false; a press that cannot ask runs nothing.
    static void makeVideoButton(eng::Button* button, int rewardType, std::function<int()> count,
                                std::function<bool()> beforeAsk = {});
    // Asks the host for the video unless one is awaited; true when it asked.
    // `from` is a node of the asking dialog (its layer or a button on it).
    static bool askVideo(int rewardType, int count, eng::Node* from);
    // A video has been asked for and neither its answer came nor its dialog went.
    static bool videoAwaited();
    // The reward dispatch's call when an answer arrives, before its refresh:
    // ends the wait for a video of that type and enables its button again.
    static void videoAnswered(int rewardType);

    // Clears the statics above (the hooks stay); tests.
    static void resetStatics();

    static constexpr const char* kRewardToast = "视频奖励领取成功!";

protected:
    ~Dialog() override;
};
