// The end-of-round page of the rooms: who won, each seat's role, result, coin
// change and coins, the base score and the multiples, and three buttons: back
// to the lobby, next round (with a 20 s countdown that presses it by itself and
// waits while another dialog is over the page) and, after a won round, a
// rewarded video that pays the win a second time, once.
// Main thread.
#pragma once

#include "screens/dialogs/dialog.h"

class DetialDialog : public Dialog {
public:
    static bool isOpen;
    static constexpr int kCountdownSeconds = 20;

    // The callback runs (with null) on next round or when the countdown ends,
    // never on the way back to the lobby.
    static void Show(int baseScore, int springMultiple, int bombMultiple, int doubleMultiple, int grabMultiple,
                     int leftSex, int rightSex, int centerSex, int lordSeat, int leftChange, int rightChange,
                     int centerChange, int leftCoins, int centerCoins, int rightCoins, Callback callback);
    static eng::Vec2 middlePos(float x, float y);
    // A change as the coin-change map writes it: "/" (plus) before a won one,
    // "." (minus) before any other.
    static std::string changeText(int change);

protected:
    ~DetialDialog() override;
};
