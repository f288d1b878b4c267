// The older end-of-round page, beside the settlement and with the same round
// values: won or lost, the user's role picture, the three seats' coin changes,
// and four buttons: details (the settlement page with the same values), back
// to the lobby, next round (a 20 s countdown presses it by itself) and, after
// a lost round, the lucky flip. No screen of the game opens it.
//
// The page has no background picture: its elements stand on a 960 x 640 page
// node ("gameoverpage") centred on the layer, scaled down with a visible
// height under 640 so that nothing is cut. Its layer has no name. Main thread.
#pragma once

#include "screens/dialogs/dialog.h"

class GameOverDialog : public Dialog {
public:
    static bool isOpen;
    static int nTime;
    static eng::WeakRef<eng::Sprite> pAlarmClockSP;
    static eng::WeakRef<eng::Label> pAlarmClockLB;
    static constexpr int kCountdownSeconds = 20;

    // `lead` is not read; it is handed on to the lucky flip. The other fifteen
    // are the settlement's values in its order. The callback runs (with null)
    // on next round and when the countdown ends.
    static void Show(int lead, int baseScore, int springMultiple, int bombMultiple, int doubleMultiple,
                     int grabMultiple, int leftSex, int rightSex, int centerSex, int lordSeat, int leftChange,
                     int rightChange, int centerChange, int leftCoins, int centerCoins, int rightCoins,
                     Callback callback);
    static void timeReduce(float dt);
    // (x, h / 2 + 320 - y): a top-left design point of a 640-high band centred
    // in a height h, in bottom-left coordinates.
    static eng::Vec2 middlePos(float h, float x, float y);
    // The role picture for the user's role, result and sex.
    static const char* rolePicture(bool landlord, bool won, int centerSex);

protected:
    ~GameOverDialog() override;
};
