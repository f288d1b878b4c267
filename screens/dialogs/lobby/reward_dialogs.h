// The lobby's reward dialogs, each a class of static functions over the dialog
// frame (dialog_frame.h), never instantiated:
//   - LoginDialog: the seven days of the login streak, today's reward taken
//     plainly or with a rewarded video that pays a bonus on top;
//   - MissionDialog: a page with one row per mission chain, its progress, a
//     claim and a video claim, the chain's next mission after a claim;
//   - TurnRaffleDialog: the lucky wheel, a free spin a day, then a 60 s wait,
//     then spins for a rewarded video;
//   - SaveMoneyDialog: the savings pot as a bar and an arrow, paid out by a
//     rewarded video.
// Every coin moves once per answer: a claim acts only on the facade's 0, one
// rewarded video at a time (Dialog::makeVideoButton), a wheel prize is paid at
// the draw, a pot answer pays at most what the pot holds.
// `registerRewardDialogs` fills the lobby's slots and the reward refresh's
// hooks with these; the launch calls it once, and so do the tests.
// Main thread.
#pragma once

#include <functional>

#include "nodes/geometry.h"
#include "screens/dialogs/dialog.h"
#include "text/label.h"
#include "widgets/progress_bar.h"

void registerRewardDialogs();

namespace reward_dialogs {
// Shrinks a centred dialog background below its frame scale when the part of
// it from `left` to `right` (its own units; elements may stand beyond its
// edges) would not fit across the visible width: a window taller than 3:2
// makes the frame scale grow while the width stays 960.
void fitWidth(eng::Node* background, float left, float right);
}  // namespace reward_dialogs

class LoginDialog : public Dialog {
public:
    // Opens the dialog for streak day `day` (the grid shows days above 7 as
    // day 7, which is what they pay). `flag` changes nothing.
    static void Show(int day, bool flag, Callback callback);
    // Draws or updates the seven day cells on the dialog on screen. mode 0
    // today's reward open, -1 taken, -2 claim it now (the cell lights for 1 s
    // and then shows the claimed mark). Answers the facade's answer to the
    // claim for -2 (a refusal changes nothing on screen), 0 otherwise.
    static int getCoin(int mode, int day, bool flag, bool lightLater);
    // (x - 88, background height + 85 - y) on "loginlayer"/"loginbg".
    static eng::Vec2 middlePos(float x, float y);
    // The coins a day's cell reads and what its video adds on top.
    static int dayCoins(int day);
    static int videoBonus(int day);
    // The cell a streak day is shown in: 1..7.
    static int shownDay(int day);

    static bool isOpen;
    static constexpr int kDays = 7;
    static constexpr float kClaimLightSeconds = 1.0f;

protected:
    ~LoginDialog() override;
};

class MissionDialog : public Dialog {
public:
    // Opens the page; the close button runs `callback` when the page goes.
    static void Show(Callback callback);
    // Appends the first unclaimed mission of each chain `id` selects (0 all,
    // a chain's id that chain) unless the list already shows it; 1 when a row
    // was added.
    static int ShowMission(int id);
    static void addMission(int id, int kind, int progress);
    static eng::Vec2 topPos(float h, float x, float y);
    static eng::Vec2 middlePos(float px, float py, float x, float y, const eng::Node* node);
    // The list's rows (the list is the page layer's child with tag 1).
    static eng::Node* list();

    static bool isOpen;
    static int missionCount;
    static eng::WeakRef<eng::Label> moneyLb;
    static constexpr int kListTag = 1;
    static constexpr float kRowStep = 151;
    static constexpr int kVideoFactor = 4;

protected:
    ~MissionDialog() override;
};

class TurnRaffleDialog : public Dialog {
public:
    static void Show(Callback callback);
    // The buttons and the countdown from the wheel's state (0 free spin,
    // 1..60 seconds to wait, -1 video spins).
    static void doInitBtnStatus();
    // Draws a sector from the game's random source, pays its prize at once and
    // turns the wheel to it; the prize is announced when the wheel stops. A
    // spin asked while one runs, or while the wheel is closed, is kept and
    // runs after it or at the next opening.
    static void doRotateTable();
    // Pays the prize of sector 1..8, then runs the wheel's own callback.
    static void GetprizeItem(int sector);
    static void timeReduce(float dt);

    // The sector of a draw r (0..99) and the wheel's angle at rest on it.
    static int sectorOfDraw(int r);
    static float restAngle(int sector);
    // The source of the draws: the game's random source; tests may replace it.
    static std::function<int()> drawSource;
    static bool isSpinning();

    static bool isOpen;
    static eng::WeakRef<eng::Sprite> SpTRaffle;
    static eng::WeakRef<eng::Sprite> Spkuang1;
    static eng::WeakRef<eng::Button> TRBtn;
    static eng::WeakRef<eng::Button> watchAdBtn;
    static eng::WeakRef<eng::Label> pAlarmClockLB;
    static int nTime;

    static constexpr int kSectors = 8;
    static constexpr float kFastSeconds = 3, kSlowSeconds = 1, kShowSeconds = 2;

protected:
    ~TurnRaffleDialog() override;
};

class SaveMoneyDialog : public Dialog {
public:
    static void Show(Callback callback);
    // The 1 s tick: redraws whenever the pot changed.
    static void RefreshProgress(float dt);
    // Redraws the bar, the arrow and the amount from the pot when the dialog
    // is on screen.
    static void doInitProStatus();
    // The arrow's height over the bar's bottom for a pot.
    static float arrowHeight(int pot);

    static bool isOpen;
    static eng::WeakRef<eng::ProgressBar> curSaveGoldPro;
    static eng::WeakRef<eng::Sprite> imgArrow;
    static eng::WeakRef<eng::Label> labSaveGoldNum;
    static constexpr float kBarSpan = 551;

protected:
    ~SaveMoneyDialog() override;
};
